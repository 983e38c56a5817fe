# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
"""A desktop's panel along the screen's foot: a dock window HEIGHT pixels
high that reserves its strip (_NET_WM_STRUT_PARTIAL), as a school's desktop
has one. Prints "ready" once the strip is reserved, then stays.
Usage: panel.py HEIGHT"""
import subprocess
import sys
import tkinter

height = int(sys.argv[1])
root = tkinter.Tk()
root.withdraw()
root.attributes("-type", "dock")  # before it is mapped, as a window manager reads it
width, screen = root.winfo_screenwidth(), root.winfo_screenheight()
root.geometry("%dx%d+0+%d" % (width, height, screen - height))
root.configure(background="#202020")
root.deiconify()
root.update()
# Tk's own wrapper around the window holds its properties, not a frame
# the window manager put around it.
tree = subprocess.run(["xwininfo", "-tree", "-id", str(root.winfo_id())], capture_output=True,
                      text=True, check=True).stdout
frame = tree.split("Parent window id:")[1].split()[0]
# left, right, top, bottom, then the start and end of each strip.
strut = [0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1]
for name, values in (("_NET_WM_STRUT_PARTIAL", strut), ("_NET_WM_STRUT", strut[:4])):
    subprocess.run(["xprop", "-id", frame, "-f", name, "32c", "-set", name,
                    ",".join(map(str, values))], check=True)
root.update()
print("ready", flush=True)
root.mainloop()

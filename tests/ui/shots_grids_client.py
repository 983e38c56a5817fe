# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
"""The child's side of shots_grids.sh: waits until the start screen of
$GRIDS_CHILD says $GRIDS_WAIT (its grids are read) and saves the window as
$KALUMO_SHOTS/$GRIDS_SHOT.png."""
import os
import subprocess
import sys
import time

from atspi_common import application, showing, wait_for, walk

work, program = sys.argv[1], sys.argv[2]
shots, frame = os.environ["KALUMO_SHOTS"], os.environ["XVFB_FB"]
child, picture, said = os.environ["GRIDS_CHILD"], os.environ["GRIDS_SHOT"], os.environ["GRIDS_WAIT"]
screen = os.path.join(os.path.dirname(os.path.realpath(__file__)), "screen.py")


def settled():
    """The screen as it stays: the same bytes twice, a paint apart."""
    with open(frame, "rb") as f:
        before = f.read()
    time.sleep(0.3)
    with open(frame, "rb") as f:
        return f.read() == before


app = application()
window = wait_for("the child's window", lambda: subprocess.run(
    ["xdotool", "search", "--onlyvisible", "--pid", program, "--name",
     "^Lernprogramm Kalumo – %s$" % child], capture_output=True, text=True).stdout.split())[0]
subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
subprocess.run(["xdotool", "mousemove", "1023", "767"], check=True)  # the pointer off the window
wait_for("the start screen saying " + said,
         lambda: any(showing(n) and said in n.description for n in walk(app)))
wait_for("a still screen", settled)
geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                          capture_output=True, text=True, check=True).stdout
g = dict(line.split("=") for line in geometry.split())
subprocess.run([sys.executable, screen, "png", frame, os.path.join(shots, picture + ".png"),
                g["X"], g["Y"], g["WIDTH"], g["HEIGHT"]], check=True)
print("saved " + picture)

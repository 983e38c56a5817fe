# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
"""The child's side of shots_kinds.sh: plays a calm game of all three kinds
with real keys, the problems read from the accessibility bus, and saves
pictures of the window into $KALUMO_SHOTS on the way: the start screen with
both grids, a division problem, a division's hint, a fact with 0's hint."""
import os
import subprocess
import sys
import time

from atspi_common import application, fail, named, read_problem, wait_for

work, program = sys.argv[1], sys.argv[2]
shots, frame = os.environ["KALUMO_SHOTS"], os.environ["XVFB_FB"]
screen = os.path.join(os.path.dirname(os.path.realpath(__file__)), "screen.py")


def keys(*args):
    subprocess.run(["xdotool"] + list(args), check=True)
    time.sleep(0.3)


def settled():
    """The screen as it stays: the same bytes twice, a paint apart."""
    with open(frame, "rb") as f:
        before = f.read()
    time.sleep(0.3)
    with open(frame, "rb") as f:
        return f.read() == before


def shot(name):
    wait_for("a still screen for " + name, settled)
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                              capture_output=True, text=True, check=True).stdout
    g = dict(line.split("=") for line in geometry.split())
    subprocess.run([sys.executable, screen, "png", frame, os.path.join(shots, name + ".png"),
                    g["X"], g["Y"], g["WIDTH"], g["HEIGHT"]], check=True)
    print("saved " + name)


app = application()
window = wait_for("the child's window", lambda: subprocess.run(
    ["xdotool", "search", "--onlyvisible", "--pid", program, "--name",
     "^Lernprogramm Kalumo – Mia$"], capture_output=True, text=True).stdout.split())[0]
keys("windowfocus", "--sync", window)
keys("mousemove", "1023", "767")  # the pointer off the window
wait_for("both grids", lambda: named(app, "Geteiltaufgaben. ") is not None)
shot("d-start-screen-both-grids")
keys("key", "Return")  # "Spiel starten"

# Each kind has one weak fact: 6 · 7, 42 : 7, 6 · 0. A division's first is
# missed, and the first fact with 0.
asked, missed = [], set()
while len(asked) < 8:
    shown = wait_for("problem %d" % (len(asked) + 1),
                     lambda: (p := read_problem(app)) and (not asked or p != asked[-1]) and p)
    time.sleep(0.2)
    if read_problem(app) != shown:
        continue
    asked.append(shown)
    a, sign, b = shown
    result = a * b if sign == "mal" else a // b
    kind = "geteilt" if sign == "geteilt durch" else "null" if 0 in (a, b) else "mal"
    if kind != "mal" and kind not in missed:
        missed.add(kind)
        if kind == "geteilt":
            shot("a-mixed-game-division")
        keys("type", str(result + 1))
        keys("key", "Return")
        wait_for("the hint", lambda: named(app, "Tipp") is not None)
        shot("b-calm-division-hint" if kind == "geteilt" else "c-zero-fact-hint")
    if len(missed) == 2:
        break
    keys("type", str(result))
    keys("key", "Return")
print("asked: %r" % asked)
if missed != {"geteilt", "null"}:
    fail("no division and no fact with 0 missed in %r" % asked)

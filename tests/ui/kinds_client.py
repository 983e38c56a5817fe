# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
"""The child's side of e2e_kinds.sh: reads each problem of a mixed game from
the accessibility bus, answers it with real keys, and checks the child's
files after the game."""
import os
import subprocess
import sys
import time

from atspi_common import application, fail, named, read_problem, wait_for

work, program = sys.argv[1], sys.argv[2]
child = work + "/klasse/kinder/mia"


def keys(*args):
    subprocess.run(["xdotool"] + list(args), check=True)
    time.sleep(0.3)


def problem():
    """The open problem as (a, sign, b), from the labels a screen reader
    reads; the same twice, as the labels change one after the other."""
    first = read_problem(app)
    time.sleep(0.2)
    return first if first and read_problem(app) == first else None


app = application()
window = wait_for("the child's window", lambda: subprocess.run(
    ["xdotool", "search", "--onlyvisible", "--pid", program, "--name",
     "^Lernprogramm Kalumo – Mia$"], capture_output=True, text=True).stdout.split())[0]
keys("windowfocus", "--sync", window)
keys("key", "Return")  # "Spiel starten"

def ended():
    path = child + "/resultate.txt"
    return os.path.exists(path) and os.path.getsize(path) > 0


# Every problem is answered right, until the game ends.
asked = []
while not ended():
    shown = wait_for("problem %d" % (len(asked) + 1),
                     lambda: ended() or ((p := problem()) and (not asked or p != asked[-1]) and p))
    if shown is True:
        break
    asked.append(shown)
    a, sign, b = shown
    keys("type", str(a * b if sign == "mal" else a // b))
    keys("key", "Return")
# The kinds take turns; the weak fact of each comes first, then row 7's others.
signs = [p[1] for p in asked]
if len(asked) < 4 or asked[:2] != [(6, "mal", 7), (42, "geteilt durch", 7)] or \
        any(sign != ("mal", "geteilt durch")[i % 2] for i, sign in enumerate(signs)) or \
        any(7 not in (a, b) if sign == "mal" else b != 7 for a, sign, b in asked):
    fail("the problems did not take turns between the kinds of row 7: %r" % asked)


def line_of(a, b):  # the score line of a · b, from 0
    return (a % 10) * 10 + b % 10


wait_for("the game's end", ended, timeout=60)
with open(child + "/antworten.csv", newline="", encoding="utf-8") as f:
    answers = [line.split(";") for line in f.read().split("\n")[1:-1]]
if not answers or any(cells[4] != "richtig" or cells[9] != ("mal", "geteilt")[i % 2]
                      for i, cells in enumerate(answers)):
    fail("the answer log: %r" % answers)
# Each kind's file holds its own right answers' steps, on the line of its fact
# (a division on the line of the multiplication it undoes).
for name, kind in (("basis.lrn", "mal"), ("geteilt.lrn", "geteilt")):
    expected = ["5"] * 100
    expected[67] = "0"
    for cells in answers:
        if cells[9] == kind:
            a, b = int(cells[1]), int(cells[2])
            line = line_of(a, b) if kind == "mal" else line_of(a // b, b)
            expected[line] = str(int(expected[line]) + 1)
    with open(child + "/" + name, newline="", encoding="cp1252") as f:
        scores = f.read().split("\r\n")[:100]
    if scores != expected:
        fail("%s after the game: %r, expected %r" % (name, scores, expected))
print("mixed game: %r" % asked)

# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
"""The child's side of e2e_path.sh: one game, each problem read from the
accessibility bus and answered right with real X key events; then what the
game asked and what lernweg.txt says after it. $PATH_CASE names the child."""
import os
import re
import subprocess
import sys
import time

import pyatspi

from atspi_common import application, fail, named, read_problem, showing, wait_for, walk

work, program = sys.argv[1], sys.argv[2]
case = os.environ["PATH_CASE"]
name = {"a": "Lena", "b": "Mia", "c": "Tom"}[case]
child = work + "/klasse/kinder/" + name.lower()
shots, frame = os.environ.get("KALUMO_SHOTS"), os.environ["XVFB_FB"]
screen = os.path.join(os.path.dirname(os.path.realpath(__file__)), "screen.py")


def press(key):
    """A key as a person presses it: down, a pause, up."""
    subprocess.run(["xdotool", "keydown", key], check=True)
    time.sleep(0.05)
    subprocess.run(["xdotool", "keyup", key], check=True)
    time.sleep(0.15)


def settled():
    with open(frame, "rb") as f:
        before = f.read()
    time.sleep(0.3)
    with open(frame, "rb") as f:
        return f.read() == before


def shot(picture):
    if not shots:
        return
    wait_for("a still screen for " + picture, settled)
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                              capture_output=True, text=True, check=True).stdout
    g = dict(line.split("=") for line in geometry.split())
    subprocess.run([sys.executable, screen, "png", frame, os.path.join(shots, picture + ".png"),
                    g["X"], g["Y"], g["WIDTH"], g["HEIGHT"]], check=True)


def problem():
    first = read_problem(app)
    time.sleep(0.2)
    return first if first and read_problem(app) == first else None


def path_file():
    try:
        with open(child + "/lernweg.txt", newline="", encoding="cp1252") as f:
            return f.read()
    except FileNotFoundError:
        return None


app = application()
window = wait_for("the child's window", lambda: subprocess.run(
    ["xdotool", "search", "--onlyvisible", "--pid", program, "--name",
     "^Lernprogramm Kalumo – %s$" % name], capture_output=True, text=True).stdout.split())[0]
subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
subprocess.run(["xdotool", "mousemove", "1023", "767"], check=True)
where = named(app, "Stufe ")
if case == "c":
    if where is not None:
        fail("a child by rows is told a stage: Stufe " + where)
else:
    wait_for("the start screen's stage",
             lambda: named(app, "Stufe 1 von 5. ") == "Mit 1, 2 und 10.")
if case == "a":
    shot("path-start-screen-stufe-1")
time.sleep(2.2)  # the start screen takes no key in its first 2 s
press("Return")  # "Spiel starten"


def ended():
    path = child + "/resultate.txt"
    return os.path.exists(path) and os.path.getsize(path) > 0


def answer_field():
    for node in walk(app):
        if node.getRole() == pyatspi.ROLE_TEXT and node.name == "Antwort" and showing(node):
            return node
    return None


def awaiting():
    """A problem waits for its answer: the field enabled and empty. The same
    fact may come twice in a row, so the problem's text alone tells nothing."""
    field = answer_field()
    if os.environ.get("PATH_DEBUG"):
        print("field", field and field.getState().contains(pyatspi.STATE_ENABLED),
              field and repr(field.queryText().getText(0, -1)), time.time(), flush=True)
    return field is not None and field.getState().contains(pyatspi.STATE_ENABLED) and \
        field.queryText().getText(0, -1) == ""


def judged():
    field = answer_field()
    return field is None or not field.getState().contains(pyatspi.STATE_ENABLED)


asked = []
while not ended():
    wait_for("problem %d" % (len(asked) + 1), lambda: ended() or awaiting(), timeout=90)
    if ended():
        break
    shown = wait_for("problem %d's numbers" % (len(asked) + 1), lambda: ended() or problem())
    if shown is True:
        break
    asked.append(shown)
    a, sign, b = shown
    time.sleep(0.5)  # a child reads the problem first
    for digit in str(a * b if sign == "mal" else a // b):
        press(digit)
    press("Return")
    wait_for("the verdict on problem %d" % len(asked), lambda: ended() or judged(), timeout=90)
wait_for("the game's end", ended, timeout=60)
after = path_file()


def multiplication(a, sign, b):
    return (a, b) if sign == "mal" else (a // b, b)


def in_stage1(fact):
    return any(f in (1, 2, 10) for f in multiplication(*fact))


today = time.strftime("%Y-%m-%d", time.gmtime())
if case == "a":
    first_four = {(10, "mal", 10), (10, "mal", 1), (10, "mal", 2), (10, "mal", 3)}
    if len(asked) < 2 or not set(asked) <= first_four:
        fail("a new child's first game asked %r, not the first four of Stufe 1" % asked)
    if after != "lernweg ja\r\nab 1\r\nbis 5\r\nstufe 1 %s\r\n" % today:
        fail("lernweg.txt after the first game: %r" % after)
elif case == "b":
    if not asked or not all(in_stage1(p) for p in asked) or (10, "mal", 3) not in asked:
        fail("the game before Stufe 2 opened asked %r" % asked)
    lines = after.split("\r\n") if after else []
    if len(lines) < 6 or lines[4] != "stufe 2 " + today or lines[5].startswith("stufe"):
        fail("lernweg.txt did not open Stufe 2 alone: %r" % after)
    opened = [int(n) for n in lines[5].split()[1:]]
    if len(opened) != 41 or 3 not in opened:
        fail("the divisions of the 41 known facts of Stufe 1 are not open: %r" % lines[5])
    wait_for("the result page's greeting",
             lambda: any(n.name == "Neu sind die Fünferaufgaben!" for n in walk(app)),
             told=lambda: str(shot("path-result-page-failed")) + " " + repr(
                 [n.name for n in walk(app) if n.name.startswith("Neu")]))
    shot("path-result-page-stufe-2")
else:
    if not asked or any(7 not in (a, b) for a, _, b in asked) or asked[0] != (6, "mal", 7):
        fail("a child by rows did not play row 7 as before: %r" % asked)
    if after is not None:
        fail("a child by rows was given a path: %r" % after)
print("%s: %r" % (name, asked))

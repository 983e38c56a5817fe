# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
"""The screen reader's side of atspi_test.sh: plays a game of Kalumo through
the accessibility bus and checks what each step announces."""
import re
import subprocess
import sys
import time

import pyatspi
from atspi_common import application, fail, showing, walk
from atspi_common import wait_for as common_wait_for

work = sys.argv[1]


def wait_for(what, check, timeout=15):
    return common_wait_for(what, check, timeout, lambda: "; heard: %s" % heard(app))


def heard(app):
    """What a screen reader can announce: the showing objects' names."""
    return [n.name for n in walk(app) if n.name and showing(n)]


def find(app, role, name):
    for node in walk(app):
        if node.getRole() == role and node.name == name and showing(node):
            return node
    return None


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click", "SetFocus") or i == 0:
            action.doAction(i)
            return
    fail("no action on " + node.name)


def keys(*args):
    subprocess.run(["xdotool"] + list(args), check=True)
    time.sleep(0.2)


def answer(text):
    keys("type", text)
    keys("key", "Return")


app = application()
frame = wait_for("the main window", lambda: find(app, pyatspi.ROLE_FRAME, "Lernprogramm Kalumo")
                 or find(app, pyatspi.ROLE_WINDOW, "Lernprogramm Kalumo"))
before = heard(app)
for hidden in ("Passwort", "Merke dir die Aufgabe", "FALSCH", "Speichern"):
    if hidden in before:
        fail("a hidden control is announced: %s in %s" % (hidden, before))
for name in ("Spiel starten", "Beenden", "Einstellungen", "Zeit 0", "Richtig 0", "Falsch 0",
             "Nicht gelöst 0"):
    if name not in before:
        fail("%s is not announced: %s" % (name, before))

window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                         "^Lernprogramm Kalumo$"], capture_output=True, text=True,
                        check=True).stdout.split()[0]
keys("windowfocus", "--sync", window)
press(find(app, pyatspi.ROLE_PUSH_BUTTON, "Spiel starten"))


def problem_open():
    field = find(app, pyatspi.ROLE_TEXT, "Antwort")
    return field is not None and field.description == "3 mal 4" and \
        field.getState().contains(pyatspi.STATE_EDITABLE) and \
        field.getState().contains(pyatspi.STATE_ENABLED) and field


def expect_heard(*names, timeout=15):
    wait_for(" and ".join(names), lambda: all(n in heard(app) for n in names), timeout)


for right in (1, 2):
    wait_for("the problem 3 mal 4", problem_open)
    expect_heard("3 mal 4")
    # One object for the problem; no part of it, no sign a synthesizer spells.
    loose = [n for n in heard(app) if n in ("3", "4", "x", "=", "mal", "gleich") or
             re.search(r"[:;/()–]|\d\.\d", n)]
    if loose:
        fail("a screen reader finds %s" % loose)
    answer("12")
    expect_heard("RICHTIG", "Richtig %d" % right)
    if "Merke dir die Aufgabe" in heard(app):
        fail("the memo is announced after a right answer")

wait_for("the problem 3 mal 4", problem_open)
answer("13")
expect_heard("FALSCH", "Merke dir die Aufgabe", "Falsch 1")
field = find(app, pyatspi.ROLE_TEXT, "Antwort")
if field.queryText().getText(0, -1) != "12":
    fail("the correction is not in the answer field")

# The correction ends, the problem comes back and runs late; then the game ends.
expect_heard("ZU LANGSAM", "Nicht gelöst 1", timeout=30)


def end_message():
    for node in walk(app):
        if node.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT) and showing(node) and \
                any(n.getRole() == pyatspi.ROLE_LABEL and n.name == "Die Übungsszeit ist abgelaufen"
                    for n in walk(node)):
            return node
    return None


dialog = wait_for("the end-of-game message", end_message, timeout=30)
if dialog.name != "Kalumo Version 4":
    fail("the message box is called %r" % dialog.name)
if "Die Übungsszeit ist abgelaufen" not in [n.name for n in walk(dialog)]:
    fail("the message's text is not readable in it")
press(find(dialog, pyatspi.ROLE_PUSH_BUTTON, "OK"))
wait_for("the message to close", lambda: end_message() is None)
expect_heard("Zeit 30 s", "Richtig 2", "Falsch 1", "Nicht gelöst 1")
if "RICHTIG" in heard(app) or "FALSCH" in heard(app):
    fail("a verdict is still announced after the game")

with open(work + "/basis.lrn", newline="") as scores:
    lines = scores.read().split("\r\n")
if lines[34] != "6" or any(line != "9" for i, line in enumerate(lines[:100]) if i != 34):
    fail("scores: 3 x 4 should be 5 + 2 right - 1 wrong = 6, the rest 9: %s" % lines[:100])
with open(work + "/resultate.txt", newline="", encoding="cp1252") as log:
    results = log.read()
if "Zeit: 30  //  Richtig: 2  //   Falsch: 1 // zu langsam: 1\r\n" not in results:
    fail("results line: %r" % results)

press(find(app, pyatspi.ROLE_PUSH_BUTTON, "Beenden"))
print("1 passed, 0 failed")

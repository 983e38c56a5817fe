# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
"""The child's side of e2e_warmup.sh: sees and hears each warm-up number,
types it with real keys, then plays the game that follows and checks the
child's files."""
import os
import re
import subprocess
import sys
import time

import pyatspi
from atspi_common import application, fail, read_problem, showing, wait_for, walk

work, program = sys.argv[1], sys.argv[2]
child = work + "/klasse/kinder/mia"
here = os.path.dirname(os.path.realpath(__file__))


def heard():
    """What a screen reader can announce: the showing objects' names."""
    return [n.name for n in walk(app) if n.name and showing(n)]


def keys(*args):
    subprocess.run(["xdotool"] + list(args), check=True)
    time.sleep(0.3)


def warm_up_text():
    """The warm-up's line as the label holds it, or ""."""
    for node in walk(app):
        if node.name == "Aufwärmen" and showing(node):
            return node.description
    return ""


def colours(x, y, w, h):
    """The colours of a part of the game window, in its own pixels."""
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                              capture_output=True, text=True, check=True).stdout
    at = dict(line.split("=") for line in geometry.split())
    out = subprocess.run([sys.executable, here + "/screen.py", "colours",
                          os.environ["XVFB_FB"], str(int(at["X"]) + x), str(int(at["Y"]) + y),
                          str(w), str(h)], capture_output=True, text=True, check=True).stdout
    return [line.split()[0] for line in out.splitlines()]


# Left of the problem's factors only a warm-up's words stand.
def warm_up_drawn():
    return "#000000" in colours(40, 165, 150, 40)


def problem_line_bare():
    return colours(40, 165, 150, 40) == ["#008080"]


app = application()
window = wait_for("the child's window", lambda: subprocess.run(
    ["xdotool", "search", "--onlyvisible", "--pid", program, "--name",
     "^Lernprogramm Kalumo – Mia$"], capture_output=True, text=True).stdout.split())[0]
keys("windowfocus", "--sync", window)
keys("key", "Return")  # "Spiel starten"

# Said with what to do and how many are left, the number last.
said_number = re.compile(r"Tippe die Zahl ([0-9]+) ab\.$")
last = None
for item in range(5):
    def next_number():
        text = warm_up_text()
        return said_number.search(text) and text != last and text

    shown = wait_for("warm-up number %d" % (item + 1), next_number)
    wait_for("%r heard" % shown, lambda: shown in heard())
    wait_for("warm-up number %d drawn where a problem stands" % (item + 1), warm_up_drawn)
    if read_problem(app) is not None:
        fail("a factor shows during the warm-up: %s" % heard())
    if os.path.exists(child + "/resultate.txt") and os.path.getsize(child + "/resultate.txt"):
        fail("the game ran during the warm-up")
    last = shown
    if item == 0 and not shown.startswith("Zum Aufwärmen kommen 5 Zahlen, danach beginnt das Spiel."):
        fail("the first number does not say what comes: %r" % shown)
    if item == 4 and "danach beginnt das Spiel" not in shown:
        fail("the last number does not say that the game follows: %r" % shown)
    keys("type", "--delay", "120", said_number.search(shown).group(1))
    keys("key", "Return")

# Announced, and the problem line's one object: two showing objects say it.
wait_for("the game's first problem after the warm-up",
         lambda: heard().count("3 mal 4") >= 2)
wait_for("the problem line without the warm-up", problem_line_bare, timeout=10)
keys("type", "12")
keys("key", "Return")
wait_for("the game's end", lambda: os.path.exists(child + "/resultate.txt")
         and os.path.getsize(child + "/resultate.txt") > 0, timeout=90)

with open(child + "/zusatzzeit.txt", newline="", encoding="cp1252") as f:
    pace = f.read()
lines = pace.split("\r\n")
# The program's clock runs ahead of the test's: around midnight its date may
# already be the next day's, and the test may read it after midnight.
days = {time.strftime("%Y-%m-%d", time.localtime(time.time() + ahead)) for ahead in (-300, 0, 300)}
if len(lines) != 4 or lines[3] != "" or lines[2] != "messen" or \
        lines[1] not in days or not 0 <= int(lines[0]) <= 10000:
    fail("zusatzzeit.txt after the warm-up: %r" % pace)
with open(child + "/antworten.csv", newline="", encoding="utf-8") as f:
    log = f.read().split("\n")
if log[0] != "zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort;ms_zusatz;art" or \
        log[-1] != "":
    fail("the answer log's header: %r" % log[:1])
answers = [line.split(";") for line in log[1:-1]]
if not answers or any(cells[1:3] != ["3", "4"] or cells[8] != lines[0] for cells in answers):
    fail("the answer log holds other than the game's 3 x 4 with the extra time %s: %r"
         % (lines[0], log))
if answers[0][3:5] != ["12", "richtig"]:
    fail("the first answer logged is not the game's: %r" % answers[0])
with open(child + "/resultate.txt", newline="", encoding="cp1252") as f:
    results = f.read()
counted = [int(part.split(":")[-1]) for part in results.strip().split("//")[1:]]
if sum(counted) != len(answers):
    fail("%d answers logged, the results line counts %s" % (len(answers), results))
with open(work + "/scores-before", newline="") as f:
    before = f.read().split("\r\n")
with open(child + "/basis.lrn", newline="") as f:
    after = f.read().split("\r\n")
if [line for i, line in enumerate(after) if i != 34] != \
        [line for i, line in enumerate(before) if i != 34]:
    fail("the warm-up changed a score")
print("1 passed, 0 failed")

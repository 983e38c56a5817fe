# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
"""The child's side of layout_xvfb.sh: measures a child's window as a
school's screen shows it, with real keys: the window's share of the work
area, each grid's size and place, the problem's digits in dark pixels, the
verdicts and the result page's grids and "Weiter"; with a panel only the
window and the start screen. Pictures go to $KALUMO_SHOTS when it is set.
Usage: layout_client.py WORK PROGRAM PANEL"""
import os
import subprocess
import sys
import time

import pyatspi
from atspi_common import application, fail, named, read_problem, showing, wait_for, walk
import screen as fb

work, program, panel = sys.argv[1], sys.argv[2], int(sys.argv[3])
frame = os.environ["XVFB_FB"]
shots = os.environ.get("KALUMO_SHOTS")
width, height = fb.read_screen(frame)[:2]
scaled = os.environ.get("QT_SCALE_FACTOR", "1") != "1"
tag = "%dx%d%s%s" % (width, height, "_panel" if panel else "", "_scaled" if scaled else "")
GRIDS = ("Geteiltaufgaben. ", "Aufgaben mit 0. ", "Malaufgaben. ")


def keys(*args):
    subprocess.run(["xdotool"] + list(args), check=True)
    time.sleep(0.3)


def settled():
    with open(frame, "rb") as f:
        before = f.read()
    time.sleep(0.3)
    with open(frame, "rb") as f:
        return f.read() == before


def geometry():
    """The window's client area on the screen; xwininfo, as xdotool counts a
    reparenting window manager's frame twice."""
    out = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True,
                         check=True).stdout
    g = {k.strip(): v.strip() for k, v in (line.split(":", 1) for line in out.splitlines()
                                           if ":" in line)}
    return (int(g["Absolute upper-left X"]), int(g["Absolute upper-left Y"]), int(g["Width"]),
            int(g["Height"]))


def shot(name):
    if not shots:
        return
    wait_for("a still screen for " + name, settled)
    x, y, w, h = geometry()
    fb.png(fb.read_screen(frame), os.path.join(shots, "layout_%s_%s.png" % (tag, name)), x, y, w, h)
    print("saved " + name)


def node(prefix):
    for n in walk(app):
        if n.name.startswith(prefix) and showing(n):
            return n
    return None


def extents(n):
    e = n.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def inside(box, outer, what):
    x, y, w, h = box
    ox, oy, ow, oh = outer
    if not (x >= ox + 4 and y >= oy + 4 and x + w <= ox + ow - 4 and y + h <= oy + oh - 4):
        fail("%s %r not inside the window %r with room to its edge" % (what, box, outer))


def dark_rows(box):
    """How many rows the dark pixels of a part span: a glyph's height."""
    s = fb.read_screen(frame)
    x, y, w, h = box
    rows = [j for j in range(h)
            if any(sum(fb.pixel(s, x + i, y + j)) < 150 for i in range(w))]
    return rows[-1] - rows[0] + 1 if rows else 0


def grids(where):
    """Each showing grid's box, at least 200 pixels wide (and high but for
    the block of facts with 0), inside the window."""
    boxes = []
    for prefix in GRIDS:
        n = node(prefix)
        if n is None:
            fail("no grid %r %s" % (prefix, where))
        box = extents(n)
        boxes.append(box)
        print("%s grid %s %r" % (where, prefix.strip(". "), box))
        if box[2] < 200 or (prefix != "Aufgaben mit 0. " and box[3] < 200):
            fail("the grid %r %s is only %dx%d" % (prefix, where, box[2], box[3]))
        inside(box, geometry(), "the grid " + prefix)
    for i, a in enumerate(boxes):
        for b in boxes[i + 1:]:
            if a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]:
                fail("the grids %r and %r %s overlap" % (a, b, where))


app = application()
window = wait_for("the child's window", lambda: subprocess.run(
    ["xdotool", "search", "--onlyvisible", "--pid", program, "--name",
     "^Lernprogramm Kalumo – Mia$"], capture_output=True, text=True).stdout.split())[0]
keys("windowfocus", "--sync", window)
keys("mousemove", str(width - 1), "0")  # the pointer off the window's parts
wait_for("three grids", lambda: all(node(p) for p in GRIDS))

# The window fills the work area the panel leaves, less the title bar.
area = [int(v) for v in subprocess.run(["xprop", "-root", "-notype", "_NET_WORKAREA"],
        capture_output=True, text=True, check=True).stdout.split("=")[1].split(",")[:4]]
wait_for("the window maximised", lambda: geometry()[2] >= area[2] - 4 and geometry()[3] >= area[3] - 40)
x, y, w, h = geometry()
share = w * h / (width * height)
print("screen %dx%d, work area %r, window %r: %.0f %% of the screen" % (width, height, area, (x, y, w, h), 100 * share))
if y < area[1] or y + h > area[1] + area[3] or x < area[0] or x + w > area[0] + area[2]:
    fail("the window %r is not inside the work area %r" % ((x, y, w, h), area))
if share < 0.85 * area[2] * area[3] / (width * height):
    fail("the window takes only %.0f %% of the screen" % (100 * share))
grids("on the start screen")
shot("start")
if panel or scaled:
    sys.exit(0)

keys("key", "Return")  # "Spiel starten"
seen, verdicts, asked = set(), [], []
end = time.time() + 90
while time.time() < end and node("Ergebnis") is None:
    p = read_problem(app)
    if not p or (asked and p == asked[-1][0] and time.time() - asked[-1][1] < 8):
        time.sleep(0.1)
        continue
    time.sleep(0.2)
    if read_problem(app) != p:
        continue
    asked.append((p, time.time()))
    a, sign, b = p
    kind = "geteilt" if sign == "geteilt durch" else "null" if 0 in (a, b) else "mal"
    # The first factor's label is the object that says the whole problem.
    first = node("%d %s %d" % (a, sign, b))
    digits = dark_rows(extents(first))
    print("%r: digits %d pixels high" % (p, digits))
    if digits < 60:
        fail("the digits of %r are %d pixels high" % (p, digits))
    if kind not in seen:
        seen.add(kind)
        shot("problem_" + kind)
    result = a * b if sign == "mal" else a // b
    if "FALSCH" not in verdicts:
        keys("type", str(result + 1))
        keys("key", "Return")
        wait_for("FALSCH", lambda: node("Bewertung: FALSCH") or node("FALSCH"))
        verdicts.append("FALSCH")
        shot("verdict_falsch")
        continue
    if "ZU LANGSAM" not in verdicts:
        wait_for("ZU LANGSAM", lambda: node("Bewertung: ZU LANGSAM") or node("ZU LANGSAM"), 20)
        verdicts.append("ZU LANGSAM")
        shot("verdict_zu_langsam")
        continue
    keys("type", str(result))
    keys("key", "Return")
    if "RICHTIG" not in verdicts and (node("Bewertung: RICHTIG") or node("RICHTIG")):
        verdicts.append("RICHTIG")
        shot("verdict_richtig")
wait_for("the result page's new facts", lambda: node("Neu sicher gewusst"), 40)
time.sleep(1)
grids("on the result page")
weiter = node("Weiter")
inside(extents(weiter), geometry(), "Weiter")
shot("result")
print("kinds seen %r, verdicts %r" % (sorted(seen), verdicts))

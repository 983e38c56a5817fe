# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
"""The teacher's side of e2e_settingsall.sh: opens "Einstellungen für alle"
with real keys, reads from the accessibility bus what a screen reader finds
of two children who differ, changes the game's length and saves."""
import os
import subprocess
import sys
import time

import pyatspi
from atspi_common import application, fail, showing, wait_for, walk

work, program, password = sys.argv[1], sys.argv[2], sys.argv[3]
shots = os.environ.get("KALUMO_SHOTS")


def xdotool(*args):
    return subprocess.run(["xdotool"] + list(args), capture_output=True, text=True).stdout.split()


def press(*keys):
    """KEYS held down together and let go, at a person's pace."""
    for k in keys:
        xdotool("keydown", k)
    time.sleep(0.05)
    for k in reversed(keys):
        xdotool("keyup", k)
    time.sleep(0.3)


def type_text(text):
    for c in text:
        press(c)


def window(title):
    found = xdotool("search", "--all", "--onlyvisible", "--pid", program, "--name", "^%s$" % title)
    return found[0] if found else None


def focus(title):
    win = wait_for("window " + title, lambda: window(title))
    xdotool("windowfocus", "--sync", win)
    return win


def shot(name):
    """The whole screen: without a window manager a dialog keeps no frame."""
    if shots:
        subprocess.run([sys.executable, os.path.join(os.path.dirname(__file__), "screen.py"), "png",
                        os.environ["XVFB_FB"], os.path.join(shots, name + ".png")], check=True)


def node(app, role, name):
    for n in walk(app):
        if n.getRole() == role and n.name == name and showing(n):
            return n
    return None


def summary(app):
    for n in walk(app):
        if n.getRole() == pyatspi.ROLE_LABEL and showing(n) and \
                (n.name.startswith("Kein Kind angekreuzt") or n.name.startswith("Für ")) and \
                not n.name.startswith("Für diese Kinder"):
            return n.name
    return None


app = application()
focus("Lehrerpasswort")
type_text(password)
press("Return")
focus("Kinder und Passwort verwalten")
# Alt+L may name two buttons: it moves between them, Space presses the focused one.
for _ in range(4):
    press("alt", "l")
    press("space")
    time.sleep(0.5)
    if window("Einstellungen für alle"):
        break
    if window("Entfernte Kinder endgültig löschen"):
        focus("Entfernte Kinder endgültig löschen")
        press("Escape")
        focus("Kinder und Passwort verwalten")
dialog = focus("Einstellungen für alle")

length = wait_for("the game's length", lambda: node(app, pyatspi.ROLE_SPIN_BUTTON,
                                                    "Zeit pro Durchgang in Sekunden"))
for spin in (length, node(app, pyatspi.ROLE_SPIN_BUTTON, "Zeit pro Aufgabe in Sekunden")):
    if spin.description != "":
        fail("both have the same %s, yet the box says %r" % (spin.name, spin.description))
correction = node(app, pyatspi.ROLE_SPIN_BUTTON, "Korrektur anzeigen in Sekunden")
if correction.description != "verschieden":
    fail("corrections of 2 and 4 s shown as %r" % correction.description)
for name in ("Ruhig üben", "Aufgaben mit 0", "Malaufgaben der Reihe 3", "Malaufgaben der Reihe 7",
             "Geteiltaufgaben"):
    # A screen reader reads a partly checked box as checked: its name says it differs.
    box = node(app, pyatspi.ROLE_CHECK_BOX, name + " verschieden")
    if box is None or not box.getState().contains(pyatspi.STATE_INDETERMINATE) or \
            not box.description.startswith("verschieden"):
        fail("%s is not shown as differing: %r" % (name, box and box.description))
told = summary(app)
if told != "Kein Kind angekreuzt, das gilt für alle 2 Kinder. Speichern ändert nichts.":
    fail("the line above Speichern says %r" % told)
shot("settings_differing")

press("alt", "d")
press("ctrl", "a")
type_text("180")
expected = ("Kein Kind angekreuzt, das gilt für alle 2 Kinder. Für 2 Kinder Zeit pro Durchgang "
            "180 Sekunden.")
wait_for("the summary of the change", lambda: summary(app) == expected,
         told=lambda: ": %r" % summary(app) + str(shot("settings_failed")))
shot("settings_changed")
press("Return")  # "Speichern"
focus("Kalumo 4.0")
press("Return")
wait_for("the dialog closing", lambda: window("Einstellungen für alle") is None)
focus("Kinder und Passwort verwalten")
press("Escape")
wait_for("the end of the management",
         lambda: subprocess.run(["kill", "-0", program], capture_output=True).returncode != 0)

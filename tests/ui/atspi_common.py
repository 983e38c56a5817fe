# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
"""What the clients of the accessibility bus share: looking at the tree of
objects as a screen reader does, and waiting for what they watch."""
import re
import sys
import time

import pyatspi
from gi.repository import GLib


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def wait_for(what, check, timeout=30, told=lambda: ""):
    """check() until it is true, for at most `timeout` s on a busy machine;
    the failure names `what` and what `told()` says of the moment."""
    end = time.time() + timeout
    while time.time() < end:
        try:
            found = check()
        except GLib.GError:
            # An object went away while it was looked at (a box closing): look again.
            found = None
        if found:
            return found
        time.sleep(0.1)
    fail("not within %d s: %s%s" % (timeout, what, told()))


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def named(app, prefix):
    """What follows `prefix` in the name of a showing object of `app`."""
    for node in walk(app):
        if node.name.startswith(prefix) and showing(node):
            return node.name[len(prefix):]
    return None


def read_problem(app):
    """The problem on screen as (a, sign, b), from the one object a screen
    reader reads it from ("42 geteilt durch 7")."""
    for node in walk(app):
        said = re.fullmatch(r"(\d+) (mal|geteilt durch) (\d+)", node.name)
        if said and showing(node):
            return int(said.group(1)), said.group(2), int(said.group(3))
    return None


def application():
    """Kalumo on the accessibility bus. A build under the sanitizers, beside
    other tests on a busy machine, may take long to reach it."""
    end = time.time() + 60
    while time.time() < end:
        try:
            desktop = pyatspi.Registry.getDesktop(0)
        except Exception as error:  # the registry is not reachable
            print("SKIPPED: the accessibility bus cannot start: %s" % error)
            sys.exit(77)
        for app in desktop:
            if app is not None and app.name == "Kalumo Version 4":
                return app
        time.sleep(0.2)
    fail("no application named 'Kalumo Version 4' on the bus")

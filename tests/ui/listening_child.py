# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
"""A blind child who answers one second after the speech ends: each warm-up
number and each problem, as speech-dispatcher's log stamps its end, is typed
at that stamp plus one second (waiting for the log's clock, never guessing
how long speech takes). The problems numbered in WRONG are answered wrong,
so that problems follow a FALSCH. Writes what it did, one line each, to
ACTIONS: "warm-up|problem ID ANSWER-TIME", ANSWER-TIME in seconds of the
log's clock. Ends when the game's result is said.
Usage: listening_child.py SPEECHD_LOG ACTIONS WRONG[,WRONG...] SECONDS"""
import re
import subprocess
import sys
import time

import speechlog

log, actions, wrong, limit = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
wrong = {int(n) for n in wrong.split(",") if n}
WARM_UP = re.compile(r"Tippe die Zahl (\d+) ab\.?$")
PROBLEM = re.compile(r"(\d+) (mal|geteilt durch) (\d+)\.?$")


def answer_of(text):
    """What the text asks to type, and whether it is a problem; None for other speech."""
    w = WARM_UP.search(text)
    if w:
        return int(w.group(1)), False
    if re.search(r"FALSCH|RICHTIG|LANGSAM|gleich|Tippe", text):
        return None
    p = PROBLEM.search(text)
    if not p:
        return None
    a, op, b = int(p.group(1)), p.group(2), int(p.group(3))
    return (a * b if op == "mal" else a // b), True


done, problems, last, deadline = set(), 0, 0.0, time.time() + limit
with open(actions, "w") as out:
    while time.time() < deadline:
        said = speechlog.messages(log)
        if any(m["text"].startswith("Ergebnis") for m in said):
            break
        for m in said:
            asked = answer_of(m["text"])
            # Speech queued before the last answer is no new problem.
            if m["id"] in done or asked is None or m["ended"] is None or m["queued"] < last:
                continue
            done.add(m["id"])
            number, problem = asked
            if problem:
                problems += 1
                if problems in wrong:
                    number += 1
            # The log's clock is this machine's: its stamp plus one second.
            time.sleep(max(0.0, m["ended"] + 1.0 - time.time()))
            last = time.time()
            subprocess.run(["xdotool", "type", str(number)], check=True)
            subprocess.run(["xdotool", "key", "Return"], check=True)
            out.write("%s %s %.6f\n" % ("problem" if problem else "warm-up", m["id"], time.time()))
            out.flush()
        time.sleep(0.05)
    else:
        sys.exit("the game's result was not said within %d s" % limit)

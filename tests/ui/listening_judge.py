# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
"""Judges a listening child's game from speech-dispatcher's stamps alone.
A problem is as long to hear as the speech played from its queueing to its
end (what waited before it, a verdict, included; the synthesizer's own
pauses left out, for a loaded machine makes those longer). The child
answers one second after that end; the game gives answerTime and the extra
time measured, in whole seconds. Every problem must fit: that is the
promise, whatever the load: how late Orca hands the speech on, or how late
the child's keys arrive, decides no verdict here, and a ZU LANGSAM that
came from them is told, not judged.
Prints each moment as heard, with its seconds.
Usage: listening_judge.py SPEECHD_LOG ACTIONS ZUSATZZEIT ANTWORTEN ANSWER_TIME"""
import math
import sys

import speechlog

log, actions, pace, answers, answer_time = sys.argv[1:6]
said = speechlog.messages(log)
by_id = {m["id"]: m for m in said}
done = []
with open(actions) as f:
    for line in f:
        kind, number, at = line.split()
        done.append((kind, by_id[number], float(at)))
with open(pace, encoding="cp1252", newline="") as f:
    extra_ms = int(f.read().split("\r\n")[0])
allowed = int(answer_time) + math.ceil(extra_ms / 1000)
with open(answers, encoding="utf-8") as f:
    verdicts = [line.split(";")[4] for line in f.read().splitlines()[1:]]


def hearing(m):
    """Seconds of speech played from the message's queueing to its end."""
    total = 0.0
    for k in said:
        if k["begun"] is None or k["ended"] is None:
            continue
        total += max(0.0, min(k["ended"], m["ended"]) - max(k["begun"], m["queued"]))
    return total


faults = []
start = said[0]["queued"] if said else 0.0
print("Heard (seconds from the first speech; seconds to hear):")
for m in said:
    if m["ended"] is not None:
        print("  %7.2f %5.2f  %s" % (m["queued"] - start, m["ended"] - m["queued"], m["text"]))
warm_ups = [m for kind, m, _ in done if kind == "warm-up"]
problems = [(m, at) for kind, m, at in done if kind == "problem"]
if len(warm_ups) != 5:
    faults.append("%d warm-up numbers answered, not 5" % len(warm_ups))
print("Extra time %d ms: %d s for each problem" % (extra_ms, allowed))
for m in warm_ups:
    print("  warm-up %5.2f s  %s" % (hearing(m), m["text"]))
for i, (m, at) in enumerate(problems):
    heard = hearing(m)
    verdict = verdicts[i] if i < len(verdicts) else "?"
    print("  problem %5.2f s  answered %5.2f s after queued  %-10s %s"
          % (heard, at - m["queued"], verdict, m["text"]))
    if heard + 1.0 > allowed:
        faults.append("%r takes %.2f s to hear: with one second more it is late in %d s"
                      % (m["text"], heard, allowed))
    elif verdict == "zu langsam":
        # What reached speech late, or keys that left late, are the load's.
        print("    (late by the machine's load alone: %.2f s to hear and one more fit)" % heard)
kinds = {"geteilt durch" in m["text"] for m, _ in problems}
if kinds != {True, False}:
    faults.append("not both a multiplication and a division were asked")
# A problem after ZU LANGSAM waits behind its verdict as one after FALSCH.
after_verdict = [i for i in range(1, min(len(problems), len(verdicts) + 1))
                 if verdicts[i - 1] in ("falsch", "zu langsam")]
if not after_verdict:
    faults.append("no problem came after a FALSCH")
if len(verdicts) < len(problems) - 1:  # the last may be cut off by the end
    faults.append("%d problems answered, %d in the answer log" % (len(problems), len(verdicts)))
for fault in faults:
    print("FAIL: " + fault)
sys.exit(1 if faults else 0)

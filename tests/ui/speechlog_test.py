# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
"""speechlog.py reads speech-dispatcher's stamps as the times they were: a
line written just after a second turns may name the second before, and is
read as the second after; a message's times are in order.
Usage: speechlog_test.py"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import speechlog  # noqa: E402

LOG = """\
[Sun Jan  3 22:23:40 2027 : 999100] speechd:     Queueing message |<speak>Tippe die Zahl 18 ab.</speak>| with priority 2
[Sun Jan  3 22:23:40 2027 : 999200] speechd:     25:REPLY:|225-7
[Sun Jan  3 22:23:40 2027 : 217] speechd:     25:REPLY:|701-7
[Sun Jan  3 22:23:41 2027 : 900000] speechd:     25:REPLY:|702-7
[Sun Jan  3 22:23:41 2027 : 999000] speechd:     Got 43 bytes from client
[Sun Jan  3 22:23:41 2027 : 2000] speechd:     Queueing message |<speak>3 mal 7.</speak>| with priority 2
[Sun Jan  3 22:23:42 2027 : 2100] speechd:     25:REPLY:|225-8
[Sun Jan  3 22:23:42 2027 : 5000] speechd:     25:REPLY:|701-8
[Sun Jan  3 22:23:45 2027 : 500000] speechd:     25:REPLY:|703-8
"""
second = speechlog.stamp(LOG.splitlines()[0]) - 0.9991
with tempfile.NamedTemporaryFile("w", suffix=".log", delete=False) as f:
    f.write(LOG)
try:
    said = speechlog.messages(f.name)
finally:
    os.unlink(f.name)
got = [(m["id"], m["text"], round(m["queued"] - second, 6), round(m["begun"] - second, 6),
        round(m["ended"] - second, 6), m["stopped"]) for m in said]
want = [("7", "Tippe die Zahl 18 ab.", 0.9991, 1.000217, 1.9, False),
        ("8", "3 mal 7.", 2.002, 2.005, 5.5, True)]
if got != want:
    sys.exit("read %r,\nnot %r" % (got, want))
print("PASSED: %d messages read with their times in order" % len(got))

# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
"""speech-dispatcher's log at level 5, read by its own time stamps: each
message a client queued, with its text (markup taken out), when it was
queued, when its speech began and when it ended (or was stopped), in
seconds of the log's clock. A message's number is the one speech-dispatcher
gives it in its replies ("225-12" queued, "701-12" begun, "702-12" ended,
"703-12" stopped)."""
import re
import time

STAMP = re.compile(r"^\[\w+ (\w+ +\d+ [\d:]+ \d+) : (\d+)\] ")
QUEUEING = re.compile(r"Queueing message \|(.*?)\|? with priority \d+$")
REPLY = re.compile(r"REPLY:\|(\d{3})-(\d+)$")


def stamp(line):
    m = STAMP.match(line)
    if not m:
        return None
    whole = time.mktime(time.strptime(m.group(1), "%b %d %H:%M:%S %Y"))
    return whole + int(m.group(2)) / 1e6


def plain(ssml):
    return re.sub(r"\s+", " ", re.sub(r"<[^>]*>", "", ssml)).strip()


def messages(path):
    """The messages in the order queued: dicts of id, text, queued, begun, ended."""
    found, by_id, waiting = [], {}, None
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.read().split("\n")
    except FileNotFoundError:
        return []
    previous = None
    for line in lines:
        at = stamp(line)
        if at is None:
            continue
        # speech-dispatcher reads the second and its microseconds apart:
        # just after a second turns, a line may name the second before, and
        # the log's lines are in the order of their times.
        if previous is not None and at < previous <= at + 1:
            at += 1
        previous = at
        q = QUEUEING.search(line)
        if q:
            waiting = {"text": plain(q.group(1)), "queued": at, "begun": None, "ended": None}
            continue
        r = REPLY.search(line)
        if not r:
            continue
        code, number = r.group(1), r.group(2)
        if code == "225" and waiting is not None:
            waiting["id"] = number
            by_id[number] = waiting
            found.append(waiting)
            waiting = None
        elif code == "701" and number in by_id:
            by_id[number]["begun"] = at
        elif code in ("702", "703") and number in by_id and by_id[number]["ended"] is None:
            by_id[number]["ended"] = at
            by_id[number]["stopped"] = code == "703"
    return found

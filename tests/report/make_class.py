#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
"""Writes a class of children's folders as a year of practice leaves them.

Usage: make_class.py FOLDER CHILDREN ANSWERS GAMES [PLAYED]
Each child gets rows 2, 3, 5 and 7, scores, GAMES results lines, ANSWERS
lines of answer times over the days (slower for larger products), and a
name.txt; with PLAYED, only the first PLAYED children have played, the
others have the starting files only. The third child has a name of 39 letters without a space, the fifth a
name.txt that is not text. Fixed seed: the same class every time.
"""
import os
import random
import sys

folder, children, answers, games = sys.argv[1], *map(int, sys.argv[2:5])
played = int(sys.argv[5]) if len(sys.argv) > 5 else children
random.seed(4)
for c in range(children):
    d = os.path.join(folder, f"kind{c + 1:02d}")
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, "name.txt"), "wb") as f:
        if c == 2:
            f.write("Maximilianejosephinewolkensteinübermuth\n".encode())
        elif c == 4:
            f.write(b"\x00\x01\xff\xfeKind\x1b[31m\n")
        else:
            f.write(f"Kind {c + 1}\n".encode())
    rows = ["true" if r in (2, 3, 5, 7) else "false" for r in range(1, 11)]
    with open(os.path.join(d, "einstellungen.lrn"), "wb") as f:
        f.write("".join(v + "\r\n" for v in ["120", "5", "2", "2"] + rows).encode())
    with open(os.path.join(d, "basis.lrn"), "wb") as f:
        f.write("".join(f"{random.randint(0, 9) if c < played else 0}\r\n"
                        for _ in range(100)).encode())
    if c >= played:
        open(os.path.join(d, "resultate.txt"), "wb").close()
        continue
    with open(os.path.join(d, "resultate.txt"), "wb") as f:
        for g in range(games):
            f.write((f"{g % 28 + 1:02d}.{g // 170 % 12 + 1:02d}.2025 10:15:07 Uhr: Zeit: 120  //"
                     f"  Richtig: {g % 17}  //   Falsch: {g % 5} // zu langsam: {g % 3}\r\n")
                    .encode())
    with open(os.path.join(d, "antworten.csv"), "wb") as f:
        lines = ["zeit;a;b;antwort;urteil;wiederholung;ms_erste_eingabe;ms_antwort"]
        per_day = max(1, answers // 330)
        for k in range(answers):
            day = k // per_day
            a, b = random.randint(1, 10), random.randint(1, 10)
            hard = a * b / 100
            ms = max(300, int(random.gauss(1000 + hard * 5000 - day * 5, 500)))
            verdict = "richtig" if random.random() > hard * 0.4 else "falsch"
            if ms > 5000:
                verdict, ms = "zu langsam", 5000
            typed = "" if verdict == "zu langsam" else str(a * b if verdict == "richtig" else a * b + 1)
            lines.append(f"2025-{day // 28 % 12 + 1:02d}-{day % 28 + 1:02d}T10:{k % 60:02d}:00+01:00;"
                         f"{a};{b};{typed};{verdict};nein;{ms // 2 if typed else ''};{ms}")
        f.write(("\n".join(lines) + "\n").encode())

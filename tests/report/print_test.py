#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
"""The report as a teacher prints it from Chromium.

A class of 25 with a year of answer times: every heading is printed on the
same page as the first row of what it heads (read from the PDF's text, page
by page), each child's report is one page, the overview stays on its page,
a name.txt that is not text shows as the folder's name, and the tempo maps
are there in the page as the browser parsed it. A class of 30 of whom 8
have played: 9 pages, the first naming the 22 others. Then a class of 30
with 2,000 games and 20,000 answers each: the PDF stays small (its print
time is measured and shown; it is no timed test). Skipped where Chromium or
poppler's tools are missing.
Usage: print_test.py path/to/kalumo
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
kalumo = os.path.abspath(sys.argv[1])
chromium = shutil.which("chromium")
if not chromium or not shutil.which("pdftotext"):
    print("SKIPPED: chromium or pdftotext is not installed")
    sys.exit(77)

work = tempfile.mkdtemp()
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def make_class(name, children, answers, games, played=None):
    folder = os.path.join(work, name)
    subprocess.run([sys.executable, os.path.join(HERE, "make_class.py"), folder, str(children),
                    str(answers), str(games), str(played or children)], check=True)
    kids = sorted(os.path.join(folder, k) for k in os.listdir(folder))
    html = os.path.join(work, name + ".html")
    subprocess.run([kalumo, "--report", *kids, "--output", html], check=True,
                   stdout=subprocess.DEVNULL)
    return html


def browse(html, *args):
    return subprocess.run(
        [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
         "--no-first-run", "--disable-background-networking", "--disable-component-update",
         "--disable-sync", "--user-data-dir=" + os.path.join(work, "profile"), *args,
         "file://" + html], capture_output=True, text=True, check=True).stdout


def print_pdf(html):
    pdf = html[:-5] + ".pdf"
    started = time.monotonic()
    browse(html, "--print-to-pdf=" + pdf, "--no-pdf-header-footer")
    return pdf, time.monotonic() - started


def pages_of(pdf):
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True,
                          check=True).stdout
    return [[line for line in page.splitlines() if line.strip()] for page in text.split("\f")]


# Each heading, and what the first row under it starts with.
HEADED = {
    "Wo die Kinder noch üben": r"\s*Wie viele Kinder",
    "Am langsamsten": r"\s*Median der Antwortzeiten",
    "Punktestand der 100 Aufgaben": r"\s*Punktestand jeder Aufgabe",
    "Als Nächstes üben": r"\s*Das nächste Spiel wählt",
    "Sicher gewusst im Verlauf": r"\s*100$",
    "Verlauf": r"\s*\d+$",
}

try:
    html = make_class("klasse25", 25, 2000, 400)
    pdf, _ = print_pdf(html)
    pages = pages_of(pdf)
    seen = {heading: 0 for heading in HEADED}
    for number, lines in enumerate(pages, 1):
        for i, line in enumerate(lines):
            for heading, first_row in HEADED.items():
                if line.strip().startswith(heading) and (heading not in ("Verlauf", "Am langsamsten")
                                                         or line.strip() == heading):
                    seen[heading] += 1
                    follows = lines[i + 1] if i + 1 < len(lines) else "(end of page)"
                    check(re.match(first_row, follows),
                          f"page {number}: „{heading}“ is followed by „{follows.strip()}“")
    for heading, count in seen.items():
        expected = 1 if heading in ("Wo die Kinder noch üben", "Am langsamsten") else 25
        check(count == expected, f"„{heading}“ printed {count} times, expected {expected}")

    first = pages[0]
    check(first[0].strip() == "Lernbericht: Übersicht über 25 Kinder", "the overview heads page 1")
    check(any(line.strip().startswith("Kind 25 ") for line in first),
          "the overview's last row is not on page 1")
    starts = [lines[0].strip() for lines in pages if lines]
    children = [s for s in starts if s.startswith("Lernbericht: ") and "Übersicht" not in s]
    check(len(children) == 25, f"{len(children)} children's reports start a page, expected 25")
    overview = starts.index(children[0]) if children else len(starts)
    check(overview <= 2, f"the overview takes {overview} pages")
    check(len(starts) == overview + 25, f"{len(starts) - overview} pages for 25 children")
    check("Lernbericht: kind05" in children, "a name.txt that is not text gives the folder name")
    check("Lernbericht: Maximilianejosephinewolkensteinübermuth" in children,
          "the long name is not shown whole")

    dom = browse(html, "--dump-dom")
    check(len(re.findall(r'<td class="cell t\d+', dom)) > 1000, "no tempo map in the parsed page")
    check(dom.count('<td class="cell ') == 100 + 25 * 200, "cells of the maps")
    check("\ufffd" not in dom and "\x1b" not in dom, "bytes of the binary name.txt in the page")

    # 8 of 30 played: the overview names the others, and each of the 8 is one page.
    pages = [p for p in pages_of(print_pdf(make_class("klasse30-8", 30, 2000, 400, 8))[0]) if p]
    check(len(pages) == 9, f"{len(pages)} pages for a class of 30 of whom 8 played, expected 9")
    check(pages[0][0].strip() == "Lernbericht: Übersicht über 30 Kinder", "page 1 of the 30")
    check(any("Noch ohne Spiel (22): Kind 9, Kind 10" in line for line in pages[0]),
          "the 22 children without a game are not listed on page 1")
    for number, lines in enumerate(pages[1:], 2):
        # Each child on one page: from its heading to its last chart.
        check(lines[0].strip().startswith("Lernbericht: "), f"page {number} starts no child")
        check(any(line.strip() == "Verlauf" for line in lines),
              f"page {number} does not hold the whole child: {lines[0].strip()}")

    html = make_class("klasse30", 30, 20000, 2000)
    pdf, seconds = print_pdf(html)
    size = os.path.getsize(pdf)
    print(f"class of 30: HTML {os.path.getsize(html) / 1e6:.1f} MB, "
          f"PDF {size / 1e6:.1f} MB on {len(pages_of(pdf))} pages, printed in {seconds:.1f} s")
    check(os.path.getsize(html) < 3e6, "the HTML of a class of 30 is 3 MB or more")
    check(size < 5e6, "the PDF of a class of 30 is 5 MB or more")
finally:
    shutil.rmtree(work, ignore_errors=True)

print(f"{1 if not failures else 0} passed, {1 if failures else 0} failed")
sys.exit(1 if failures else 0)

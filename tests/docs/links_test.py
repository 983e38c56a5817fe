#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# The README and every Markdown file under docs/: each relative link and
# picture leads to a file of the checkout, and a link to "#heading" to a
# heading of that file, named as GitHub names its anchors. The README stays
# short and opens with ./run.sh and ./test.sh.
# Usage: links_test.py path/to/source
import os
import re
import sys
import unicodedata

root = os.path.realpath(sys.argv[1])
failures = []

LINK = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")


def prose(text):
    """The lines outside fenced code blocks, with inline code taken out."""
    lines, fenced = [], False
    for line in text.split("\n"):
        if line.lstrip().startswith("```"):
            fenced = not fenced
            lines.append("")
            continue
        lines.append("" if fenced else re.sub(r"`[^`]*`", "", line))
    return lines


def anchors(path):
    """GitHub's anchors of a Markdown file's headings."""
    seen, result = {}, set()
    for line in prose(open(path, encoding="utf-8").read()):
        m = re.match(r"#{1,6}\s+(.*?)\s*#*\s*$", line)
        if not m:
            continue
        heading = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", m.group(1)).lower()
        slug = "".join(c for c in heading
                       if c in " -_" or unicodedata.category(c)[0] in "LN")
        slug = slug.replace(" ", "-")
        n = seen.get(slug, 0)
        seen[slug] = n + 1
        result.add(slug if n == 0 else f"{slug}-{n}")
    return result


files = [os.path.join(root, "README.md")]
for folder, _, names in os.walk(os.path.join(root, "docs")):
    files += [os.path.join(folder, n) for n in sorted(names) if n.endswith(".md")]
links = 0
for path in files:
    shown = os.path.relpath(path, root)
    text = open(path, encoding="utf-8").read()
    for number, line in enumerate(prose(text), 1):
        for target in LINK.findall(line):
            if re.match(r"[a-z][a-z0-9+.-]*:", target):
                continue  # a web address, not the checkout's
            links += 1
            where, _, anchor = target.partition("#")
            aim = os.path.realpath(os.path.join(os.path.dirname(path), where)) if where else path
            if not (aim == root or aim.startswith(root + os.sep)):
                failures.append(f"{shown}:{number}: {target} leads out of the checkout")
            elif not os.path.exists(aim):
                failures.append(f"{shown}:{number}: {target}: no such file")
            elif anchor and (not aim.endswith(".md") or anchor not in anchors(aim)):
                failures.append(f"{shown}:{number}: {target}: no such heading")

readme = open(files[0], encoding="utf-8").read()
if readme.count("\n") > 150:
    failures.append(f"README.md has {readme.count(chr(10))} lines, more than 150")
opening = re.search(r"```sh\n(.*?)```", readme, re.S)
if not opening or readme.index("```sh") > readme.index("\n## ") or \
        [l.split()[0] for l in opening.group(1).strip().split("\n")] != ["./run.sh", "./test.sh"]:
    failures.append("README.md does not open with ./run.sh and ./test.sh")

if links < 10:
    failures.append(f"only {links} links found: the reader missed them")
for f in failures:
    print("FAIL:", f)
if failures:
    sys.exit(1)
print(f"{links} links in {len(files)} files resolve")

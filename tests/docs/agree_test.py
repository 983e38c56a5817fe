#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# `kalumo --help`, the manual page and the handbook name the same command
# line options as the program's parser, and every key of kalumo.conf its
# reader knows; none names an option or key the program does not know.
# Usage: agree_test.py path/to/source path/to/kalumo
import os
import re
import subprocess
import sys

root, program = os.path.realpath(sys.argv[1]), os.path.realpath(sys.argv[2])
failures = []


def read(*parts):
    return open(os.path.join(root, *parts), encoding="utf-8").read()


# What the code knows. --from-launcher is the kalumo command's word to the
# program, no option a person types.
internal = {"--from-launcher"}
code_options = set(re.findall(r'"(--[a-z][a-z-]*)=?"', read("app", "options.cpp"))) - internal
keys_block = re.search(r"kKeys\[\]\s*=\s*\{([^}]*)\}", read("profiles", "classconfig.cpp"))
code_keys = set(re.findall(r'"([a-z-]+)"', keys_block.group(1))) if keys_block else set()
if len(code_options) < 10 or len(code_keys) < 5:
    sys.exit(f"FAIL: the parser's names were not found: {sorted(code_options)} {sorted(code_keys)}")

help_text = subprocess.run([program, "--help"], capture_output=True, text=True, check=True,
                           env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).stdout
# The manual page's source as a reader sees it: "\-" is "-", fonts dropped.
man = "\n".join(line for line in read("packaging", "kalumo.1").split("\n")
                if not line.startswith(('.\\"', "'\\\"")))
man = re.sub(r"\\f[BIRP]", "", man.replace("\\-", "-"))
handbook = read("docs", "handbuch.md")

OPTION = re.compile(r"(?<![\w-])(--[a-z][a-z-]*[a-z])")
WORD = r"(?<![\w-]){}(?![\w-])"
for name, text in [("--help", help_text), ("the manual page", man), ("the handbook", handbook)]:
    named = set(OPTION.findall(text))
    if named - code_options:
        failures.append(f"{name} names options the program does not know: {sorted(named - code_options)}")
    if code_options - named:
        failures.append(f"{name} does not name {sorted(code_options - named)}")
    missing = [k for k in sorted(code_keys) if not re.search(WORD.format(re.escape(k)), text)]
    if missing:
        failures.append(f"{name} does not name the kalumo.conf keys {missing}")

# Where the documents list the keys, they list exactly the reader's.
listed = {
    "--help": set(re.findall(r"^\s+([a-z][a-z-]*)=", help_text, re.M)),
    # Its examples of kalumo.conf; the shell of its setups sets variables.
    "the manual page": set(re.findall(r"^([a-z][a-z-]*)=",
                                      "\n".join(re.findall(r"^\.EX\n(.*?)^\.EE", man, re.M | re.S)),
                                      re.M)),
    "the handbook": set(re.findall(r"^\| `([a-z][a-z-]*)` \|",
                                   handbook[handbook.find("| Schlüssel |"):], re.M)),
}
for name, keys in listed.items():
    if keys != code_keys:
        failures.append(f"{name} lists the keys {sorted(keys)}, the program reads {sorted(code_keys)}")

for f in failures:
    print("FAIL:", f)
if failures:
    sys.exit(1)
print(f"{len(code_options)} options and {len(code_keys)} keys agree in --help, man page and handbook")

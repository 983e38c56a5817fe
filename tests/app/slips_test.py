#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Slips on the command line and in kalumo.conf, through the real program: a
# report written over a child's last good copy, a folder seeded on this
# computer where a path was mistyped or a share is not mounted, an empty or
# doubled key. Each case runs in a fresh folder with a played child; the
# whole folder (files, modes, inodes, times) is compared before and after,
# so that a refusal provably makes and overwrites nothing.
# The administrator's /etc/kalumo/kalumo.conf is shown to the program in a
# mount namespace of its own (as root), the real /etc untouched.
# Usage: slips_test.py path/to/kalumo path/to/data
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

program = os.path.realpath(sys.argv[1])
data = os.path.realpath(sys.argv[2])
failures = []
skipped = []


def snapshot(root):
    seen = {}
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            path = os.path.join(folder, name)
            st = os.lstat(path)
            what = (st.st_mode, st.st_ino, st.st_mtime_ns, st.st_size)
            if os.path.islink(path):
                what += (os.readlink(path),)
            elif os.path.isfile(path):
                with open(path, "rb") as f:
                    what += (hashlib.sha256(f.read()).hexdigest(),)
            seen[os.path.relpath(path, root)] = what
    return seen


def fixture(root):
    """A played child in kind/: its files, their last good copies, a log
    set aside; the account's home beside it."""
    kind = os.path.join(root, "kind")
    os.makedirs(kind)
    for name in ("basis.lrn", "einstellungen.lrn", "resultate.txt"):
        shutil.copy(os.path.join(data, name), os.path.join(kind, name))
    with open(os.path.join(kind, "basis.lrn"), "wb") as f:
        f.write(b"3\r\n" * 100)
    for name in ("basis.lrn", "einstellungen.lrn"):
        shutil.copy(os.path.join(kind, name), os.path.join(kind, "." + name + ".gut"))
    with open(os.path.join(kind, "resultate.txt.beschaedigt-20270103-093000"), "wb") as f:
        f.write(b"03.01.2027 09:30:00 Uhr: Zeit: 60  //  Richtig: 5  //   Falsch: 1 "
                b"// zu langsam: 0\r\n")
    os.makedirs(os.path.join(root, "home/.config/kalumo"))


def environment(root):
    home = os.path.join(root, "home")
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
    env.update(HOME=home, XDG_CONFIG_HOME=home + "/.config", LC_ALL="C.UTF-8")
    return env


def namespace_works():
    if os.geteuid() != 0 or shutil.which("unshare") is None:
        return False
    with tempfile.TemporaryDirectory() as top:
        return subprocess.run(
            ["unshare", "-m", "--propagation", "private", "sh", "-c",
             'mount -t overlay overlay -o lowerdir="$0":/etc /etc', top],
            capture_output=True).returncode == 0


with_etc = namespace_works()
if not with_etc:
    skipped.append("the administrator's file (needs root and mount namespaces)")

# (what, arguments, exit status, standard error, {path: files} made, or
#  None for nothing; kalumo.conf of the user, of the administrator; files
#  removed from the fixture first).
# {root} is the case's folder, the working directory.
REFUSED = "“ ist eine Datei von Kalumo; der Bericht überschreibt sie nicht. Bitte mit "
MISSING = " Kalumo legt keine fehlenden Ordner an; bitte den Pfad prüfen.\n"
USER_CONF = "{root}/home/.config/kalumo/kalumo.conf"
BROKEN = "kalumo: Die Einstellungsdatei „%s“ ist fehlerhaft: "
EMPTY = "“ hat keinen Wert. Bitte den Wert eintragen oder die Zeile löschen.\n"
TWICE = ". Bitte nur eine der beiden Zeilen stehen lassen.\n"
SEEDED = ["basis.lrn", "einstellungen.lrn", "resultate.txt"]
cases = [
    ("the last good scores as the page",
     ["--report", "kind", "--output", "kind/.basis.lrn.gut"], 2,
     "kalumo: „kind/.basis.lrn.gut" + REFUSED + "--output einen anderen Namen angeben.\n"),
    ("the last good settings as the table",
     ["--report", "kind", "--csv", "kind/.einstellungen.lrn.gut"], 2,
     "kalumo: „kind/.einstellungen.lrn.gut" + REFUSED + "--csv einen anderen Namen angeben.\n"),
    ("a last good copy not there yet",
     ["--report", "kind", "--output", "kind/.null.lrn.gut"], 2,
     "kalumo: „kind/.null.lrn.gut" + REFUSED + "--output einen anderen Namen angeben.\n"),
    ("the journal", ["--report", "kind", "--output", "kind/.kalumo-journal"], 2,
     "kalumo: „kind/.kalumo-journal" + REFUSED + "--output einen anderen Namen angeben.\n"),
    ("the lock", ["--report", "kind", "--csv", "kind/.kalumo-sperre"], 2,
     "kalumo: „kind/.kalumo-sperre" + REFUSED + "--csv einen anderen Namen angeben.\n"),
    ("a log set aside",
     ["--report", "kind", "--csv", "kind/resultate.txt.beschaedigt-20270103-093000"], 2,
     "kalumo: „kind/resultate.txt.beschaedigt-20270103-093000" + REFUSED +
     "--csv einen anderen Namen angeben.\n"),
    ("a link of another name to a last good copy",
     ["--report", "kind", "--output", "link.html"], 2,
     "kalumo: „link.html" + REFUSED + "--output einen anderen Namen angeben.\n"),
    ("a link of another name to a last good copy not there yet",
     ["--report", "kind", "--csv", "dangling.html"], 2,
     "kalumo: „dangling.html" + REFUSED + "--csv einen anderen Namen angeben.\n"),
    ("a hard link of another name to a last good copy",
     ["--report", "kind", "--output", "hard.html"], 2,
     "kalumo: „hard.html" + REFUSED + "--output einen anderen Namen angeben.\n"),
    ("the page under a missing folder",
     ["--report", "kind", "--output", "{root}/fehlt/auch/bericht.html"], 2,
     "kalumo: Kalumo schreibt den Bericht nicht nach „{root}/fehlt/auch/bericht.html“ "
     "(--output): Den Ordner „{root}/fehlt“ gibt es nicht." + MISSING),
    ("the table under a missing relative folder",
     ["--report", "kind", "--csv", "fehlt/t.csv"], 2,
     "kalumo: Kalumo schreibt die Tabelle nicht nach „fehlt/t.csv“ (--csv): Den Ordner "
     "„{root}/fehlt“ gibt es nicht." + MISSING),
    ("the table beside a page, under a missing folder",
     ["--report", "kind", "--output", "b.html", "--csv", "fehlt/t.csv"], 2,
     "kalumo: Kalumo schreibt die Tabelle nicht nach „fehlt/t.csv“ (--csv): Den Ordner "
     "„{root}/fehlt“ gibt es nicht." + MISSING),
    ("the page under a file",
     ["--report", "kind", "--output", "kind/basis.lrn/b.html"], 2,
     "kalumo: Kalumo schreibt den Bericht nicht nach „kind/basis.lrn/b.html“ (--output): "
     "„{root}/kind/basis.lrn“ ist kein Ordner." + MISSING),
    ("the page and the table as one file",
     ["--report", "kind", "--output", "b.html", "--csv", "b.html"], 2,
     "kalumo: --output und --csv nennen dieselbe Datei; die Tabelle überschriebe den "
     "Bericht.\nMehr mit: kalumo --help\n"),
    ("several folders seeded", ["--starting-files", data, "--seed", "s1", "s2", "--seed", "s3"],
     0, "", {"s1": SEEDED, "s2": SEEDED, "s3": SEEDED}),
    ("run.sh's play", ["--starting-files", data, "--seed", "play"], 0, "", {"play": SEEDED}),
    ("a folder on an unmounted share among others",
     ["--starting-files", data, "--seed", "s1", "{root}/mnt/schule/3a/play"], 1,
     "kalumo: Kalumo legt „{root}/mnt/schule/3a/play“ (--seed) nicht an: Den Ordner "
     "„{root}/mnt“ gibt es nicht." + MISSING),
    ("a mistyped relative folder",
     ["--starting-files", data, "--seed", "spiel/play"], 1,
     "kalumo: Kalumo legt „spiel/play“ (--seed) nicht an: Den Ordner „{root}/spiel“ gibt es "
     "nicht." + MISSING),
    ("a child's folder among others, its scores gone",
     ["--starting-files", data, "--seed", "s1", "kind"], 1,
     "kalumo: „kind“ (--seed) ist der Ordner eines Kindes (darin liegt „.basis.lrn.gut“); was "
     "ihm fehlt, legt das Fenster des Kindes selbst zurück, mit den zuletzt gespeicherten "
     "Punkten. Kalumo legt darin nichts an.\n", None, {}, ["kind/basis.lrn"]),
    ("an empty folder to seed", ["--starting-files", data, "--seed", ""], 2,
     "kalumo: Nach „--seed“ steht ein leerer Wert. Bitte --seed weglassen oder einen Wert "
     "angeben.\nMehr mit: kalumo --help\n"),
    ("an empty class folder on the command line", ["--report", "--children-folder="], 2,
     "kalumo: Nach „--children-folder“ steht ein leerer Wert. Bitte --children-folder "
     "weglassen oder einen Wert angeben.\nMehr mit: kalumo --help\n"),
]
conf_cases = [
    ("klassenordner=\n", 1, "„klassenordner" + EMPTY),
    ("# Klasse 3a\nklasse = \n", 2, "„klasse" + EMPTY),
    ("klasse=3a\n\nklassen-homes=\t\n", 3, "„klassen-homes" + EMPTY),
    ("eigener-ordner=\n", 1, "„eigener-ordner" + EMPTY),
    ("klassenordner=/srv/3a\n# neu\nklassenordner=/srv/3b\n", 3,
     "„klassenordner“ steht schon in Zeile 1" + TWICE),
    ("klasse=3a\nklassenordner=/srv/3a\nklasse=3a\n", 3, "„klasse“ steht schon in Zeile 1" + TWICE),
]
for text, line, told in conf_cases:
    for whose, path in (("the user's", USER_CONF), ("the administrator's", "/etc/kalumo/kalumo.conf")):
        if path.startswith("/etc") and not with_etc:
            continue
        conf = {"user": text} if path == USER_CONF else {"etc": text}
        cases.append(("%s file: %r" % (whose, text), ["--report", "--output", "b.html"], 2,
                      BROKEN % path + "Zeile %d: " % line + told, None, conf))

for case in cases:
    what, args, status, told = case[:4]
    made = case[4] if len(case) > 4 else None
    conf = case[5] if len(case) > 5 else {}
    removed = case[6] if len(case) > 6 else []
    with tempfile.TemporaryDirectory() as root:
        fixture(root)
        os.symlink("kind/.basis.lrn.gut", os.path.join(root, "link.html"))
        os.symlink("kind/.null.lrn.gut", os.path.join(root, "dangling.html"))
        os.link(os.path.join(root, "kind/.einstellungen.lrn.gut"), os.path.join(root, "hard.html"))
        if "user" in conf:
            with open(USER_CONF.format(root=root), "w") as f:
                f.write(conf["user"])
        command = [program] + [a.format(root=root) for a in args]
        if "etc" in conf:
            os.makedirs(os.path.join(root, "etc/kalumo"))
            with open(os.path.join(root, "etc/kalumo/kalumo.conf"), "w") as f:
                f.write(conf["etc"])
            command = ["unshare", "-m", "--propagation", "private", "sh", "-c",
                       'mount -t overlay overlay -o lowerdir="$0":/etc /etc && exec "$@"',
                       os.path.join(root, "etc")] + command
        for name in removed:
            os.remove(os.path.join(root, name))
        before = snapshot(root)
        run = subprocess.run(command, cwd=root, env=environment(root), capture_output=True,
                             timeout=60)
        after = snapshot(root)
        problems = []
        if run.returncode != status:
            problems.append("exit status %d, not %d" % (run.returncode, status))
        if run.stderr.decode() != told.format(root=root):
            problems.append("told %r, not %r" % (run.stderr.decode(), told.format(root=root)))
        expected = dict(before)
        for folder, files in (made or {}).items():
            for name in files:
                with open(os.path.join(data, name), "rb") as f:
                    original = f.read()
                seeded = os.path.join(root, folder, name)
                if not os.path.isfile(seeded):
                    problems.append("%s/%s is not seeded" % (folder, name))
                    continue
                with open(seeded, "rb") as f:
                    if f.read() != original:
                        problems.append("%s/%s is no copy of the starting file" % (folder, name))
            expected[folder] = after.get(folder)
            for name in files:
                expected[os.path.join(folder, name)] = after.get(os.path.join(folder, name))
        if after != expected:
            changed = sorted(k for k in set(before) | set(after) if before.get(k) != after.get(k))
            problems.append("the folder changed: %s" % changed)
        if problems:
            failures.append("%s (%s): %s" % (what, " ".join(args), "; ".join(problems)))

for failure in failures:
    print("FAIL:", failure)
for skip in skipped:
    print("SKIPPED:", skip)
print("%d passed, %d failed" % (len(cases) - len(failures), len(failures)))
sys.exit(1 if failures else 0)

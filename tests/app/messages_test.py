#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Messages that blame the right thing, through the real program: each names
# where a value came from (the option, or the kalumo.conf file and line), a
# relative path counts from the working directory for every option, quotes
# are told as quotes, a long value is shown by its ends, a broken class is
# told before any password is asked, and --set-password names the first
# password only while it holds. Each case runs in a fresh folder, its working
# directory; the folder is compared before and after, so that a refusal
# provably makes nothing.
# The administrator's /etc/kalumo is shown to the program in a mount
# namespace of its own (as root), the real /etc untouched.
# Usage: messages_test.py path/to/kalumo path/to/data build-password
import hashlib
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile

program = os.path.realpath(sys.argv[1])
data = os.path.realpath(sys.argv[2])
password = sys.argv[3]
failures = []
skipped = []
runtime = tempfile.mkdtemp()  # Qt's, apart from the cases' folders
os.chmod(runtime, 0o700)

USER_CONF = "{root}/home/.config/kalumo/kalumo.conf"
HELP = "\nMehr mit: kalumo --help\n"
GONE = "die Datei oder der Ordner ist nicht (mehr) da"
QUOTED = (" steht in Anführungszeichen, die Kalumo als Teil des Pfads läse. Bitte ohne "
          "Anführungszeichen angeben.")
HOMES = "Der Ordner mit den persönlichen Ordnern der Klasse"
if password == "Kreide":
    HINT = ("Noch gilt das erste Passwort der Installation: „Kreide“. Bitte jetzt ein eigenes "
            "setzen.\n")
else:
    HINT = ("Noch gilt das erste Passwort der Installation (beim Bau festgelegt). Bitte jetzt "
            "ein eigenes setzen.\n")
ASKED = "Bisheriges Lehrerpasswort: Neues Lehrerpasswort: "
LONG = "/" + "a" * 5000


def shown(value):
    """A long value as messages show it: its beginning, "…" and its end."""
    return value if len(value) <= 80 else value[:52] + "…" + value[-27:]


def snapshot(root):
    seen = {}
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            path = os.path.join(folder, name)
            st = os.lstat(path)
            what = (st.st_mode, st.st_ino, st.st_size)
            if os.path.isfile(path) and not os.path.islink(path):
                with open(path, "rb") as f:
                    what += (hashlib.sha256(f.read()).hexdigest(),)
            seen[os.path.relpath(path, root)] = what
    return seen


def fixture(root):
    """A class folder with one played child, an empty one, the home."""
    kind = os.path.join(root, "klasse/kinder/anna")
    os.makedirs(kind)
    for name in ("basis.lrn", "einstellungen.lrn", "resultate.txt"):
        shutil.copy(os.path.join(data, name), os.path.join(kind, name))
    with open(os.path.join(kind, "name.txt"), "w") as f:
        f.write("Anna\n")
    os.makedirs(os.path.join(root, "leer/kinder"))
    os.makedirs(os.path.join(root, "home/.config/kalumo"))


def environment(root):
    home = os.path.join(root, "home")
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
    env.update(HOME=home, XDG_CONFIG_HOME=home + "/.config", LC_ALL="C.UTF-8",
               QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime)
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
    skipped.append("the administrator's files (need root and mount namespaces)")

# A case: what, arguments, exit status, standard error, and optionally
# out: standard output; input: standard input; conf: the user's kalumo.conf;
# etc: {name: text or "HASH"} for /etc/kalumo; made: paths the case makes;
# removed_cwd: run in a working directory that is gone; window: the first
# line of standard error is awaited and the program then ended (a box).
# {root} is the case's folder; {conf} the user's kalumo.conf.
cases = [
    dict(what="a relative class folder that is not there, blamed on the option",
         args=["--report", "--children-folder", "klasse3", "--csv", "t.csv"], status=2,
         err="kalumo: Der Klassenordner „{root}/klasse3“ (--children-folder) ist nicht "
             "erreichbar (" + GONE + "). Bitte prüfen, ob das Netzlaufwerk verbunden ist und "
             "der Pfad stimmt.\n"),
    dict(what="a relative class folder, taken from the working directory",
         args=["--report", "--children-folder", "./klasse/", "--csv", "t.csv"], status=0,
         err="", out="Tabelle geschrieben: t.csv\n", made=["t.csv"]),
    dict(what="a class folder without children",
         args=["--report", "--children-folder", "leer", "--csv", "t.csv"], status=2,
         err="kalumo: Im Klassenordner „{root}/leer“ (--children-folder) gibt es noch keine "
             "Kinder; es gibt nichts zu berichten.\n"),
    dict(what="a relative class folder without a working directory",
         args=["--report", "--children-folder", "klasse", "--csv", "/dev/null"], status=2,
         removed_cwd=True, made=["weg"],
         err="kalumo: Kalumo findet den aktuellen Ordner nicht, von dem aus der relative Pfad "
             "„klasse“ (--children-folder) gälte. Bitte einen absoluten Pfad angeben.\n"),
    dict(what="the user's class folder, blamed on its file and line",
         args=["--report", "--csv", "t.csv"], status=2,
         conf="# Klasse 3a\nklassenordner={root}/fehlt/3a\n",
         err="kalumo: Der Klassenordner „{root}/fehlt/3a“ (klassenordner in „{conf}“, Zeile 2) "
             "ist nicht erreichbar (" + GONE + "). Bitte prüfen, ob das Netzlaufwerk verbunden "
             "ist und der Pfad stimmt.\n"),
    dict(what="an own folder under a folder that is not there",
         args=["--report", "--own-folder", "/nonexistent/x/Kalumo", "--csv", "t.csv"], status=2,
         err="kalumo: Der eigene Ordner „/nonexistent/x/Kalumo“ (--own-folder) fehlt: Den "
             "Ordner „/nonexistent“ gibt es nicht. Bitte den Pfad prüfen.\n"),
    dict(what="a relative own folder not made yet",
         args=["--report", "--own-folder", "Kalumo", "--csv", "t.csv"], status=2,
         err="kalumo: Der eigene Ordner „{root}/Kalumo“ (--own-folder) ist noch nicht angelegt: "
             "darin wurde noch nicht gespielt, es gibt nichts zu berichten.\n"),
    dict(what="a family's own folder under a missing folder: no school's server",
         args=["--report", "--csv", "t.csv"], status=2, conf="eigener-ordner=fehlt/Kalumo\n",
         err="kalumo: Der eigene Ordner „{root}/home/fehlt/Kalumo“ (eigener-ordner in "
             "„{conf}“, Zeile 1) fehlt: Den Ordner „{root}/home/fehlt“ gibt es nicht. Bitte den "
             "Pfad prüfen.\n"),
    dict(what="relative homes of a class that are not there",
         args=["--report", "--class-homes", "homes", "--csv", "t.csv"], status=2,
         err="kalumo: " + HOMES + " „{root}/homes“ (--class-homes) kann nicht gelesen werden ("
             + GONE + "). Bitte den Pfad und die Rechte auf dem Schulserver prüfen.\n"),
    dict(what="the user's homes of a class, blamed on its file and line",
         args=["--report", "--csv", "t.csv"], status=2, conf="klassen-homes={root}/homes\n",
         err="kalumo: " + HOMES + " „{root}/homes“ (klassen-homes in „{conf}“, Zeile 1) kann "
             "nicht gelesen werden (" + GONE + "). Bitte den Pfad und die Rechte auf dem "
             "Schulserver prüfen.\n"),
    dict(what="a quoted path in kalumo.conf",
         args=["--report", "--csv", "t.csv"], status=2, conf='klassenordner="/srv/3a"\n',
         err="kalumo: Die Einstellungsdatei „{conf}“ ist fehlerhaft: Zeile 1: der Wert von "
             "„klassenordner“ steht in Anführungszeichen, die Kalumo als Teil des Werts läse. "
             "Bitte ohne Anführungszeichen schreiben: klassenordner=/srv/3a\n"),
    dict(what="a quoted path on the command line",
         args=["--report", "--children-folder", '"/srv/3a"'], status=2,
         err='kalumo: Der Wert von --children-folder („"/srv/3a"“)' + QUOTED + HELP),
    dict(what="a long class folder, shown by its ends",
         args=["--report", "--children-folder", LONG, "--csv", "t.csv"], status=2,
         err="kalumo: Der Klassenordner „" + shown(LONG) + "“ (--children-folder) ist nicht "
             "erreichbar (der Name ist zu lang). Bitte prüfen, ob das Netzlaufwerk verbunden ist "
             "und der Pfad stimmt.\n"),
    dict(what="a long unknown option, shown by its ends",
         args=["--" + "x" * 5000], status=2,
         err="kalumo: Unbekannte Option „" + shown("--" + "x" * 5000) + "“." + HELP),
    dict(what="the first password, named, and a short new one refused at once",
         args=["--set-password"], status=1, input=password + "\nKurz\n",
         out=HINT + ASKED,
         err="kalumo: Das neue Passwort muss mindestens 6 Zeichen lang sein.\n"),
    dict(what="the first password changed: no hint",
         args=["--set-password"], status=1, input="Tafel 7\nKurz\n", out=ASKED,
         err="kalumo: Das neue Passwort muss mindestens 6 Zeichen lang sein.\n",
         password_file="Tafel 7"),
    dict(what="a list of pupils with a header line",
         args=["--move-class", "klasse", "--pupils", "liste.csv", "--class-homes", "leer"],
         status=2, list="\ufeffBenutzername;Name\r\n",
         out="Zeile 1 der Schülerliste „liste.csv“ („Benutzername;Name“) nennt die Spalten; "
             "Kalumo überspringt sie.\n",
         err="kalumo: In der Schülerliste „liste.csv“ steht niemand.\n"),
    dict(what="--manage with missing homes says so before any password",
         args=["--manage"], status=None, conf="klassen-homes={root}/homes\n", window=True,
         err="kalumo: " + HOMES + " „{root}/homes“ (klassen-homes in „{conf}“, Zeile 1) kann "
             "nicht gelesen werden (" + GONE + "). Bitte den Pfad und die Rechte auf dem "
             "Schulserver prüfen.\n"),
    dict(what="a child's window on an own folder under a folder that is not there",
         args=["--children", "--own-folder", "/nonexistent/x/Kalumo"], status=None, window=True,
         err="kalumo: Der eigene Ordner „/nonexistent/x/Kalumo“ (--own-folder) kann nicht "
             "angelegt werden: der Ordner „/nonexistent/x“ fehlt (" + GONE + "). Kalumo legt "
             "keine fehlenden Ordner darüber an; bitte den Pfad prüfen.\n"),
    dict(what="a child's window on a family's own folder under a missing folder",
         args=["--children"], status=None, window=True, conf="eigener-ordner=fehlt/Kalumo\n",
         err="kalumo: Der eigene Ordner „{root}/home/fehlt/Kalumo“ (eigener-ordner in "
             "„{conf}“, Zeile 1) kann nicht angelegt werden: der Ordner „{root}/home/fehlt“ fehlt "
             "(" + GONE + "). Kalumo legt keine fehlenden Ordner darüber an; bitte den Pfad "
             "prüfen.\n"),
    dict(what="the school's password names --system",
         args=["--set-password"], status=1, etc={"lehrer-passwort": "HASH"}, out="",
         err="kalumo: Das Passwort legt die Schule für diesen Computer fest "
             "(/etc/kalumo/lehrer-passwort). Die Administration ändert es mit „sudo kalumo "
             "--set-password --system“.\n"),
    dict(what="the administrator's own folder under a missing folder: the school's server",
         args=["--report", "--csv", "t.csv"], status=2,
         etc={"kalumo.conf": "eigener-ordner=fehlt/Kalumo\n"},
         err="kalumo: Der eigene Ordner „{root}/home/fehlt/Kalumo“ (eigener-ordner in "
             "„/etc/kalumo/kalumo.conf“, Zeile 1) fehlt: Den Ordner „{root}/home/fehlt“ gibt es "
             "nicht. Bitte den Pfad prüfen.\n"),
]


def hash_of(typed, root):
    """A password file holding the hash of `typed`, made by the program."""
    home = os.path.join(root, "hash-home")
    run = subprocess.run([program, "--set-password"], input=(password + "\n" + typed + "\n" +
                                                             typed + "\n").encode(),
                         env=dict(environment(root), HOME=home,
                                  XDG_CONFIG_HOME=home + "/.config"),
                         capture_output=True, timeout=60)
    assert run.returncode == 0, run.stderr
    with open(os.path.join(home, ".config/kalumo/lehrer-passwort")) as f:
        text = f.read()
    shutil.rmtree(home)
    return text


ran = 0
for case in cases:
    if "etc" in case and not with_etc:
        continue
    ran += 1
    with tempfile.TemporaryDirectory() as root:
        fixture(root)
        conf = USER_CONF.format(root=root)
        fill = lambda text: text.format(root=root, conf=conf)
        if "conf" in case:
            with open(conf, "w") as f:
                f.write(fill(case["conf"]))
        if "list" in case:
            with open(os.path.join(root, "liste.csv"), "w") as f:
                f.write(case["list"])
        if "password_file" in case:
            with open(os.path.join(root, "home/.config/kalumo/lehrer-passwort"), "w") as f:
                f.write(hash_of(case["password_file"], root))
        command = [program] + [fill(a) for a in case["args"]]
        cwd = root
        if case.get("removed_cwd"):
            os.makedirs(os.path.join(root, "weg"))
            command = ["sh", "-c", 'cd "$0" && rmdir "$0" && exec "$@"',
                       os.path.join(root, "weg")] + command
        if "etc" in case:
            os.makedirs(os.path.join(root, "etc/kalumo"))
            for name, text in case["etc"].items():
                with open(os.path.join(root, "etc/kalumo", name), "w") as f:
                    f.write(hash_of("Schule 1", root) if text == "HASH" else text)
            command = ["unshare", "-m", "--propagation", "private", "sh", "-c",
                       'mount -t overlay overlay -o lowerdir="$0":/etc /etc && exec "$@"',
                       os.path.join(root, "etc")] + command
        before = snapshot(root)
        problems = []
        if case.get("window"):
            # A box waits after the message: the first line is what counts.
            proc = subprocess.Popen(command, cwd=cwd, env=environment(root),
                                    stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE)
            told = b""
            while not told.endswith(b"\n"):
                ready, _, _ = select.select([proc.stderr], [], [], 60)
                if not ready:
                    problems.append("nothing told within a minute (a password asked first?)")
                    break
                chunk = os.read(proc.stderr.fileno(), 65536)
                if not chunk:
                    break
                told += chunk
            proc.send_signal(signal.SIGTERM)
            proc.communicate(timeout=60)
            # Qt's own notices about the box may come in the same read.
            if b"\n" in told:
                told = told[:told.index(b"\n") + 1]
            out, err, status = "", told.decode(), None
        else:
            run = subprocess.run(command, cwd=cwd, env=environment(root),
                                 input=case.get("input", "").encode(), capture_output=True,
                                 timeout=60)
            out, err, status = run.stdout.decode(), run.stderr.decode(), run.returncode
        after = snapshot(root)
        if status != case["status"]:
            problems.append("exit status %s, not %s" % (status, case["status"]))
        if err != fill(case["err"]):
            problems.append("told %r, not %r" % (err, fill(case["err"])))
        if "out" in case and out != fill(case["out"]):
            problems.append("said %r, not %r" % (out, fill(case["out"])))
        for name in ("Schulserver", "Netzlaufwerk"):
            if name in err and ("eigener-ordner" in err or "--own-folder" in err):
                problems.append("an own folder told of the %s" % name)
        made = set(case.get("made", []))
        changed = sorted(k for k in set(before) | set(after)
                         if before.get(k) != after.get(k) and k not in made)
        if changed:
            problems.append("the folder changed: %s" % changed)
        if problems:
            failures.append("%s: %s" % (case["what"], "; ".join(problems)))

shutil.rmtree(runtime, ignore_errors=True)
for failure in failures:
    print("FAIL:", failure)
for skip in skipped:
    print("SKIPPED:", skip)
print("%d passed, %d failed" % (ran - len(failures), len(failures)))
sys.exit(1 if failures else 0)

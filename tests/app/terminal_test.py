#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# "kalumo --set-password" turns the terminal's echo off while it asks. Every
# way out (Ctrl-C, a closed terminal, a kill) must turn it back on, or the
# teacher's shell stays blind. Runs the program on a pseudo-terminal and reads
# the terminal's flags after it has gone.
import os
import pty
import select
import signal
import subprocess
import sys
import tempfile
import termios

program = sys.argv[1]
failures = []

for name, sig in [("Ctrl-C", signal.SIGINT), ("kill", signal.SIGTERM),
                  ("hang-up", signal.SIGHUP)]:
    with tempfile.TemporaryDirectory() as home:
        master, slave = pty.openpty()
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/config")
        proc = subprocess.Popen([program, "--set-password"], stdin=slave, stdout=slave,
                                stderr=slave, env=env)
        seen = b""
        while b"Lehrerpasswort: " not in seen:
            ready, _, _ = select.select([master], [], [], 30)
            if not ready:
                failures.append(f"{name}: no prompt, saw {seen!r}")
                break
            seen += os.read(master, 1024)
        echo_while_asking = termios.tcgetattr(slave)[3] & termios.ECHO
        proc.send_signal(sig)
        proc.wait(timeout=30)
        echo_after = termios.tcgetattr(slave)[3] & termios.ECHO
        os.close(master)
        os.close(slave)
        if echo_while_asking:
            failures.append(f"{name}: the password was echoed")
        if not echo_after:
            failures.append(f"{name}: the terminal stayed without echo")
        if proc.returncode != -sig:
            failures.append(f"{name}: ended with {proc.returncode}, not by the signal")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)

# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Sourced by the tests that hear Kalumo through Orca: skips (77) where Orca
# or its helpers are not installed, and orca_run, which runs a session
# script under Xvfb with a session bus and processes of its own. The script
# is run as `bash SCRIPT WORK EXE DATA LAUNCHER` and sources $ORCA_SESSION
# for Orca and its speech (see orca_session.sh).
# Usage: exe=... data=... here=...; . orca_common.sh
XVFB_TOOLS="dbus-run-session orca openbox pulseaudio speech-dispatcher xprop"
. "$here/xvfb_common.sh"
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || skip "at-spi2-core is not installed"
compgen -G "/usr/lib/speech-dispatcher-modules/sd_espeak-ng" >/dev/null \
  || compgen -G "/usr/lib/*/speech-dispatcher-modules/sd_espeak-ng" >/dev/null \
  || skip "speech-dispatcher-espeak-ng is not installed"
export ORCA_SESSION=$here/orca_session.sh

orca_run() { # SCRIPT
  # Orca will not start while another Orca of this user runs anywhere on the
  # machine (a desktop's own, another checkout's test): where it can, the
  # session gets processes of its own, and otherwise waits for the others.
  local isolate=() how
  for how in "" "--user --map-root-user"; do
    # shellcheck disable=SC2086
    if unshare $how --pid --fork --mount-proc --kill-child true 2>/dev/null; then
      read -ra isolate <<<"unshare $how --pid --fork --mount-proc --kill-child"
      break
    fi
  done
  if [ ${#isolate[@]} -eq 0 ]; then
    exec 9>"${TMPDIR:-/tmp}/kalumo-orca-test-$(id -u).lock"
    flock -w 120 9 || skip "another Orca test held the screen reader for two minutes"
    pgrep -u "$(id -u)" -x orca >/dev/null && skip "another Orca of this user is running"
  fi
  export QT_ACCESSIBILITY=1
  xvfb_run "-screen 0 1024x768x24" "${isolate[@]}" dbus-run-session -- \
    bash "$1" "$work" "$exe" "$data" "$launcher"
}

# Orca, speech-dispatcher and Kalumo in German, as on a German child's
# computer: speech-dispatcher's German dictionaries then apply, which read
# punctuation out as words. A machine without the locale gets one built
# for the test alone.
german() {
  if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; then
    command -v localedef >/dev/null || skip "localedef is not installed"
    mkdir -p "$work/locale"
    localedef -i de_DE -f UTF-8 "$work/locale/de_DE.UTF-8" >/dev/null 2>&1 \
      || skip "the German locale cannot be built here"
    export LOCPATH=$work/locale
  fi
  export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 LANGUAGE=de
}

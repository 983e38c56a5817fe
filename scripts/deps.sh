#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Installs the Debian packages that building, running and testing Kalumo need,
# and only those that are missing. Run as root it calls apt-get itself;
# otherwise it prints the exact command and fails.
#   scripts/deps.sh run    packages to build and start the program
#   scripts/deps.sh test   packages to build and run every test
set -euo pipefail

mode=${1:-test}
packages=(cmake make g++ pkg-config qt6-base-dev libsodium-dev libicu-dev fonts-liberation2
          qt6-translations-l10n)
case "$mode" in
  run) ;;
  test)
    packages+=(libgtest-dev libbenchmark-dev xvfb xauth xdotool x11-utils clang libclang-rt-14-dev
               desktop-file-utils appstream dpkg-dev file chromium poppler-utils
               dbus at-spi2-core python3-pyatspi lintian reuse acl
               orca openbox pulseaudio speech-dispatcher speech-dispatcher-espeak-ng locales) ;;
  *) echo "Usage: scripts/deps.sh run|test" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Kalumo braucht diese Debian-Pakete. Bitte so installieren:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "Kalumo installiert: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# A fresh machine has no package lists yet; a failed install retries after an update.
apt-get install -y -q --no-install-recommends "${missing[@]}" \
  || { apt-get update -q && apt-get install -y -q --no-install-recommends "${missing[@]}"; }

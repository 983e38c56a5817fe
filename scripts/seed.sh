#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Copies each starting file that FOLDER lacks from FROM. A copy goes to a
# temporary name and is renamed only when complete: a full disk never leaves
# a half-written file that later starts would keep.
# Usage: scripts/seed.sh FROM FOLDER
set -euo pipefail
from=$1
folder=$2
mkdir -p "$folder"
for f in "$from"/*; do
  target=$folder/$(basename "$f")
  [ -e "$target" ] && continue
  part=$folder/.$(basename "$f").$$
  if ! { cp "$f" "$part" && mv -f "$part" "$target"; }; then
    rm -f "$part"
    echo "Kalumo kann $target nicht anlegen. Ist der Datenträger voll?" >&2
    exit 1
  fi
done

#!/usr/bin/env bash
# Installs the build into a temporary prefix, validates the desktop entry and
# the AppStream metainfo, runs the launcher twice against a temporary home,
# and builds the Debian package and checks its fields.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
tmp=$(mktemp -d)
running=""
trap '[ -n "$running" ] && kill "$running" 2>/dev/null; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
checks=0
ok() { checks=$((checks + 1)); echo "ok: $*"; }

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/kalumo libexec/kalumo/kalumo share/kalumo/basis.lrn share/kalumo/einstellungen.lrn \
         share/kalumo/resultate.txt share/applications/de.kalumo.Kalumo.desktop \
         share/metainfo/de.kalumo.Kalumo.metainfo.xml \
         share/icons/hicolor/scalable/apps/de.kalumo.Kalumo.svg \
         share/icons/hicolor/48x48/apps/de.kalumo.Kalumo.png; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
ok "installed in the standard layout"

desktop-file-validate "$prefix/share/applications/de.kalumo.Kalumo.desktop"
ok "desktop entry valid"
appstreamcli validate --no-net "$prefix/share/metainfo/de.kalumo.Kalumo.metainfo.xml" >/dev/null
ok "metainfo valid"

# Starts the launcher, waits until it has become the program, and stops it.
# Prints the folder the program runs in.
start_and_stop() {
  env "$@" QT_QPA_PLATFORM=offscreen "$prefix/bin/kalumo" >/dev/null 2>&1 &
  running=$!
  local exe=""
  for _ in $(seq 100); do
    exe=$(readlink "/proc/$running/exe" 2>/dev/null || true)
    [ "$exe" = "$(realpath "$prefix/libexec/kalumo/kalumo")" ] && break
    sleep 0.1
  done
  [ "$exe" = "$(realpath "$prefix/libexec/kalumo/kalumo")" ] || fail "the launcher did not start the program ($exe)"
  readlink "/proc/$running/cwd"
  kill "$running"; wait "$running" 2>/dev/null || true
  running=""
}

home=$tmp/home
mkdir -p "$home"
folder=$(start_and_stop -u XDG_DATA_HOME HOME="$home")
[ "$folder" = "$home/.local/share/kalumo" ] || fail "first start ran in $folder"
for f in basis.lrn einstellungen.lrn resultate.txt; do
  cmp -s "$folder/$f" "$prefix/share/kalumo/$f" || fail "first start did not seed $f"
done
ok "first start seeds the user's folder and runs there"

printf '7\r\n' > "$folder/basis.lrn"
rm "$folder/resultate.txt"
settings=$(cat "$folder/einstellungen.lrn")
folder=$(start_and_stop -u XDG_DATA_HOME HOME="$home")
[ "$(cat "$folder/basis.lrn")" = $'7\r' ] || fail "second start overwrote the scores"
[ "$(cat "$folder/einstellungen.lrn")" = "$settings" ] || fail "second start changed the settings"
[ -e "$folder/resultate.txt" ] || fail "a missing file is not seeded again"
ok "second start keeps the child's scores"

folder=$(start_and_stop HOME="$home" XDG_DATA_HOME="$tmp/xdg")
[ "$folder" = "$tmp/xdg/kalumo" ] || fail "XDG_DATA_HOME not followed: $folder"
folder=$(cd "$tmp" && start_and_stop HOME="$home" XDG_DATA_HOME=relative)
[ "$folder" = "$home/.local/share/kalumo" ] || fail "a relative XDG_DATA_HOME was used: $folder"
ok "the data folder follows the XDG base directory rules"

(cd "$build" && cpack -G DEB -B "$tmp/package" >/dev/null)
deb=$(ls "$tmp"/package/kalumo_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for need in libqt6widgets6 libqt6gui6 fonts-liberation2 libstdc++6; do
  [[ "$depends" == *"$need"* ]] || fail "package does not depend on $need: $depends"
done
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/kalumo ./usr/libexec/kalumo/kalumo ./usr/share/kalumo/basis.lrn \
         ./usr/share/applications/de.kalumo.Kalumo.desktop; do
  grep -q " $f\$" <<<"$contents" || fail "package lacks $f"
done
ok "Debian package with its dependencies"

echo "$checks passed, 0 failed"

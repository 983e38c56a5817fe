# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Kalumo developers
# Sourced by the session scripts of the Orca tests (see orca_common.sh),
# with work and launcher set: starts, each by its own id and stopped by it
# when the script ends, the accessibility bus, the window manager openbox,
# pulseaudio with a null sink, speech-dispatcher and Orca writing its debug
# log, whose "SPEECH OUTPUT" lines are what it said; waits until Orca is on
# and openbox has the screen. Gives said, times, hears and heard, spoken
# (what speech-dispatcher handed its synthesizer, after its dictionaries),
# and $pids, to which a script adds what it starts.
. "$XVFB_PLAY"
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT
export HOME=$work/home XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
"$launcher" --launch-immediately >"$work/bus.log" 2>&1 & pids+=($!)
openbox >"$work/openbox.log" 2>&1 & openbox=$! pids+=($!)
pulseaudio --daemon=no --exit-idle-time=-1 -n --load=module-null-sink \
  --load=module-native-protocol-unix >"$work/pulse.log" 2>&1 & pids+=($!)
# Speech goes to the null sink once pulseaudio takes connections.
wait_until 60 "pulseaudio" test -S "$XDG_RUNTIME_DIR/pulse/native"
# Started here, not by Orca's autospawn, so that it is ours to stop.
# At level 5 it logs each text as it goes to the synthesizer.
mkdir -p "$work/speechd"
speech-dispatcher --run-single --timeout 0 -l 5 -L "$work/speechd" >"$work/speechd.log" 2>&1 & pids+=($!)
wait_until 60 "speech-dispatcher" test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"
log=$work/orca.log
# No braille display here: brlapi is told so at once instead of asking polkit.
BRLAPI_HOST=:99 BRLAPI_AUTH=none orca --debug-file="$log" >"$work/orca.out" 2>&1 & pids+=($!)

# Nothing said yet is no error: the callers count.
said() {
  { grep -a "SPEECH OUTPUT: " "$log" 2>/dev/null || true; } |
    sed "s/.*SPEECH OUTPUT: '//; s/'{.*//; s/' {.*//"
}
# Each text the synthesizer received, one a line, without its markup: the
# line sent to the speech module after its SPEAK, CHAR or KEY.
spoken() {
  awk '/Command sent to output module: [|](SPEAK|CHAR|KEY)$/ { want = 1; next }
       want && /Command sent to output module: [|]/ {
         sub(/.*Command sent to output module: [|]/, ""); sub(/[|] [(][0-9]+[)]$/, "")
         gsub(/<[^>]*>/, ""); print; want = 0 }' "$work/speechd/speech-dispatcher.log" 2>/dev/null || true
}
# How often Orca has said something matching PATTERN so far.
times() { said | grep -c -- "$1" || true; }
# Waits until Orca has said something matching PATTERN COUNT times. Orca
# writes its log in blocks: while it waits, a Shift press (which changes
# nothing in a window) now and then makes it log enough to write them out.
hears() { # PATTERN [COUNT] [SECONDS]: false when it was not said in time
  local n=${2:-1} limit=${3:-30} i
  for ((i = 0; i < limit * 10; i++)); do
    [ "$(said | grep -c -- "$1" || true)" -ge "$n" ] && return 0
    [ $((i % 10)) = 9 ] && xdotool key shift
    sleep 0.1
  done
  return 1
}
heard() { # PATTERN [COUNT] [SECONDS]
  hears "$@" && return 0
  echo "Orca said:"; said | sed 's/^/  /'
  # What Orca and its speech printed last tells a slow start from a broken one.
  for f in orca.out speechd.log bus.log; do
    echo "== $f"; tail -n 15 "$work/$f" 2>/dev/null || true
  done
  echo "== orca.log ($(wc -c < "$log" 2>/dev/null || echo no) bytes)"; tail -n 30 "$log" 2>/dev/null || true
  fail "Orca did not say „$1“ (${2:-1} times)"
}
# Orca takes up to half a minute to start on a busy machine, and openbox
# must have taken the screen before a window can be activated.
heard "Screen reader on.\\|Bildschirmleser an." 1 90
# An openbox that ended before it took the screen (on a shared machine,
# it has been seen to end) is started again, saying so.
window_manager_up() {
  window_manager_ready && return 0
  if process_ended "$openbox"; then
    echo "openbox ended:"; cat "$work/openbox.log"
    openbox >"$work/openbox.log" 2>&1 & openbox=$! pids+=($!)
  fi
  return 1
}
wait_until 60 "window manager on the screen" window_manager_up
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb

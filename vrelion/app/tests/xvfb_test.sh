#!/usr/bin/env bash
# The interactive host on an X server of the test's own (Xvfb on a free display number): its
# main window appears with the program's title, a command typed with xdotool runs (its echo
# reaches standard output, where the host copies the command line's output, and the title
# names the new drawing), and Alt+F4 closes the window and ends the program with exit code 0.
#
#   xvfb_test.sh VRELION
#
# Every wait is a bounded poll of a condition.
set -euo pipefail

vrelion=$1
program=$(dirname "$(dirname "$vrelion")")
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps.sh)"; exit 1; }
done

tmp_root=${CONTORA_TEST_TMP:-/tmp}
mkdir -p "$tmp_root"
work=$(mktemp -d "$tmp_root/vrelion-xvfb.XXXXXX")
xvfb_pid=
host_pid=
cleanup() {
  [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null && wait "$host_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
  echo "FAIL: $*"
  echo "--- host output"; cat "$work/host.out" 2>/dev/null || true
  echo "--- host errors"; cat "$work/host.err" 2>/dev/null || true
  exit 1
}

# Polls a command until it succeeds, for at most 10 seconds.
wait_until() {
  local deadline=$((SECONDS + 10))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.01
  done
}
has_display_number() { grep -q '^[0-9]' "$work/display" 2>/dev/null; }
find_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
window_mapped() { [ -n "$(find_window "$1")" ]; }
printed() { grep -qF -- "$1" "$work/host.out" 2>/dev/null; }
host_exited() { ! kill -0 "$host_pid" 2>/dev/null; }

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.out" &
xvfb_pid=$!
wait_until has_display_number || fail "Xvfb did not start: $(cat "$work/xvfb.out")"
export DISPLAY=:$(head -n1 "$work/display")
export NO_AT_BRIDGE=1
unset XAUTHORITY WAYLAND_DISPLAY

cp "$program/vrelion-machine.db" "$work/machine.db"
(cd "$work" && exec "$vrelion" --machine-hive machine.db --user-hive user.db \
    >"$work/host.out" 2>"$work/host.err") &
host_pid=$!

wait_until window_mapped "Vrelion" || fail "the main window did not appear"
# The search the test was written for: the window manager's answer by title.
win=$(timeout 10 xdotool search --sync --onlyvisible --name "^Vrelion\$" | head -n1)
[ -n "$win" ] || fail "xdotool search --sync found no Vrelion window"

xdotool windowfocus --sync "$win"
xdotool type --delay 10 "NEW"
xdotool key Return
wait_until printed "Command: NEW" || fail "the typed command did not run"
wait_until window_mapped "Vrelion - Drawing1.dxf" || fail "the title does not name the new drawing"

# An unknown command is reported and the host goes on.
xdotool type --delay 10 "NOSUCHCMD"
xdotool key Return
wait_until printed 'Unknown command "NOSUCHCMD".' || fail "the unknown command was not reported"

win=$(find_window "Vrelion - Drawing1.dxf")
xdotool windowfocus --sync "$win"
xdotool key alt+F4
wait_until host_exited || fail "closing the main window did not end the program"
status=0
wait "$host_pid" || status=$?
host_pid=
[ "$status" = 0 ] || fail "the host exited with $status"
echo "vrelion_xvfb: every check passed"

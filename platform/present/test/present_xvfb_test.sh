#!/usr/bin/env bash
# present_demo on an X server of the test's own (Xvfb on a free display number), driven with
# xdotool as a user would: the window maps where the window manager put it and shows its
# painting; a click reaches the right child at the right client coordinates; typed keys
# arrive as WM_CHAR (a US key through its virtual key, a character no US key makes as a
# character); sizing the window from the display sends WM_SIZE; a right click opens a pop-up
# at the pointer whose modal loop keeps the display alive; Alt+F4 closes the window and the
# program ends. Without a display, the demo refuses to start.
#
#   present_xvfb_test.sh PRESENT_DEMO PRESENT_GRAB
#
# Every wait is a bounded poll of a condition. PRESENT_TEST_KEEP=1 keeps the temporary
# folder (with the screenshots) for a look.
set -euo pipefail

demo=$1
grab=$2
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps.sh)"; exit 1; }
done

tmp_root=${CONTORA_TEST_TMP:-/tmp}
mkdir -p "$tmp_root"
work=$(mktemp -d "$tmp_root/present_xvfb.XXXXXX")
log=$work/events.log
xvfb_pid=
demo_pid=
# A killed process's wait answers its signal; under set -e that must not end the cleanup
# before the display server is stopped too.
stop() {
  if [ -n "$1" ]; then
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
  fi
}
cleanup() {
  stop "$demo_pid"
  stop "$xvfb_pid"
  if [ "${PRESENT_TEST_KEEP:-0}" = 1 ]; then
    echo "kept $work"
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM

fail() {
  echo "FAIL: $*"
  echo "--- event log"; cat "$log" 2>/dev/null || true
  echo "--- demo output"; cat "$work/demo.out" 2>/dev/null || true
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
logged() { grep -qx -- "$1" "$log" 2>/dev/null; }
has_display_number() { grep -q '^[0-9]' "$work/display" 2>/dev/null; }
find_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
window_mapped() { [ -n "$(find_window "$1")" ]; }
pixel_is() {  # pixel_is X Y #rrggbb
  [ "$("$grab" "$work/screen.png" "$1" "$2" 2>/dev/null)" = "$3" ]
}

# The server picks the first free display number and writes it to descriptor 3.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.out" &
xvfb_pid=$!
wait_until has_display_number || fail "Xvfb did not start: $(cat "$work/xvfb.out")"
export DISPLAY=:$(head -n1 "$work/display")
export NO_AT_BRIDGE=1  # no accessibility bus on this display
unset XAUTHORITY WAYLAND_DISPLAY
# A loaded machine can name the display before it takes clients.
display_answers() { xdotool getdisplaygeometry >/dev/null 2>&1; }
wait_until display_answers || fail "the display $DISPLAY takes no clients: $(cat "$work/xvfb.out")"

"$demo" --event-log "$log" >"$work/demo.out" 2>&1 &
demo_pid=$!
wait_until window_mapped "Present demo" || fail "the demo window was not mapped"
win=$(find_window "Present demo")

# The X window is the client area, exactly where the window manager has it.
wait_until grep -q '^shown ' "$log" || fail "the demo did not log its window"
read -r _ cx cy cw ch < <(grep '^shown ' "$log")
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$X,$Y,$WIDTH,$HEIGHT" = "$cx,$cy,$cw,$ch" ] ||
  fail "X window at $X,$Y ${WIDTH}x$HEIGHT, client area at $cx,$cy ${cw}x$ch"

# The painting shows: the swatch child (client 20,20 to 180,120) is red on the screen.
wait_until pixel_is $((cx + 100)) $((cy + 70)) "#c81e1e" || fail "the swatch is not on the screen"
cp "$work/screen.png" "$work/shown.png"

# A click at client (40,50) of the window is client (20,30) of the swatch.
xdotool mousemove --window "$win" 40 50 click 1
wait_until logged "click Swatch 20 30" || fail "the click on the swatch did not arrive"
xdotool mousemove --window "$win" 250 40 click 1
wait_until logged "click Label 50 20" || fail "the click on the label did not arrive"
xdotool mousemove --window "$win" 300 200 click 1
wait_until logged "click Present demo 300 200" || fail "the click on the window did not arrive"

# 'h' is a US key (VK 72, WM_CHAR 104); 'é' is no US key and comes as its character (233).
xdotool windowfocus --sync "$win"
xdotool type --delay 20 "hé"
wait_until logged "char 104" || fail "WM_CHAR for 'h' did not arrive"
logged "key 72" || fail "WM_KEYDOWN for 'h' did not arrive"
wait_until logged "char 233" || fail "WM_CHAR for 'é' did not arrive"

# Sizing from the display: the client area follows.
xdotool windowsize "$win" 500 400
wait_until logged "size 500 400" || fail "WM_SIZE 500x400 did not arrive"

# A right click opens the pop-up at the pointer; its modal loop still gets the display's input.
xdotool mousemove --window "$win" 60 150 click 3
wait_until logged "modal-enter" || fail "the pop-up did not open"
wait_until window_mapped "Popup" || fail "the pop-up was not mapped"
popup=$(find_window "Popup")
read -r _ px py < <(grep '^popup ' "$log")
eval "$(xdotool getwindowgeometry --shell "$popup")"
[ "$X,$Y" = "$px,$py" ] || fail "pop-up at $X,$Y, asked for $px,$py"
[ "$px,$py" = "$((cx + 60)),$((cy + 150))" ] || fail "pop-up not at the pointer: $px,$py"
wait_until pixel_is $((px + 60)) $((py + 40)) "#1e3cc8" || fail "the pop-up is not on the screen"
cp "$work/screen.png" "$work/popup.png"
xdotool mousemove --window "$popup" 10 12 click 1
wait_until logged "click Popup 10 12" || fail "the click on the pop-up did not arrive"
wait_until logged "modal-exit" || fail "the modal loop did not end"

# Alt+F4 closes the window through WM_SYSCOMMAND; the program ends by itself.
xdotool windowfocus --sync "$win"
xdotool key alt+F4
wait_until logged "destroyed" || fail "Alt+F4 did not close the window"
demo_exited() { ! kill -0 "$demo_pid" 2>/dev/null; }
wait_until demo_exited || fail "the demo did not exit"
status=0
wait "$demo_pid" || status=$?
demo_pid=
[ "$status" = 0 ] || fail "the demo exited with $status"

# Without a display the demo says so and stops, as the host falls back to running headless.
status=0
env -u DISPLAY "$demo" >"$work/headless.out" 2>&1 || status=$?
[ "$status" = 2 ] && grep -q "cannot open the display" "$work/headless.out" ||
  fail "without a display the demo answered $status: $(cat "$work/headless.out")"

echo "present_xvfb_end_to_end: every check passed"

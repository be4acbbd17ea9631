#!/usr/bin/env bash
# The palette in the interactive host on an X server of the test's own: CONTORA shows the
# floating palette (its own top-level window named "Contora"), the splitter between the
# navigator and the item list is dragged with the mouse, the title bar's close button hides
# the palette, CONTORA shows it again, and when the host ends (Alt+F4) the dragged navigator
# width is in the user's registry.
#
#   content_frame_xvfb_test.sh VRELION VRREG
#
# Every wait is a bounded poll of a condition.
set -euo pipefail

vrelion=$1
vrreg=$2
program=$(dirname "$(dirname "$vrelion")")
source "$(dirname "$0")/../scripts/testing/xvfb_session.sh" contora-xvfb

# The palette's state key must exist for the palette to save into it (the palette opens it,
# never creates it).
state_key='HKCU\Software\Nordwick\Vrelion\R19.0\VREL-5001:409\Profiles\<<Unnamed Profile>>\NordwickApps\VrelCT\History\Contora\Last State'
cp "$program/vrelion-machine.db" "$work/machine.db"
"$vrreg" --machine-hive "$work/machine.db" --user-hive "$work/user.db" \
  set "$state_key" NavigatorWidth REG_DWORD 180 >/dev/null || fail "vrreg could not make the state key"

start_xvfb

start_host "$vrelion"

wait_until window_mapped "Vrelion" || fail "the main window did not appear"
win=$(find_window "Vrelion")
show_palette() {
  xdotool windowfocus --sync "$win"
  xdotool type --delay 10 "CONTORA"
  xdotool key Return
  wait_until window_mapped "Contora" || fail "CONTORA did not show the palette"
}
show_palette
wait_until printed "Command: CONTORA" || fail "the typed command did not run"
palette=$(find_window "Contora")

# The floating set: a 1-pixel border, the 22-pixel title bar on the left, the frame 6 pixels
# inside the palette area; in the frame the toolbar row (26) and the tab strip (22), then the
# pane group, whose navigator column is 180 wide inside the splitter's 2-pixel border; the
# press lands in the middle of the bar after it.
frame_x=$((1 + 22 + 6))
frame_y=$((1 + 6))
bar_x=$((frame_x + 2 + 180 + 6))
bar_y=$((frame_y + 26 + 22 + 80))
xdotool mousemove --window "$palette" "$bar_x" "$bar_y" mousedown 1
xdotool mousemove --window "$palette" $((bar_x - 30)) "$bar_y"
xdotool mousemove --window "$palette" $((bar_x - 60)) "$bar_y" mouseup 1

# The close button at the top of the title bar hides the palette; CONTORA brings it back.
xdotool mousemove --window "$palette" 11 11 click 1
wait_until window_gone "Contora" || fail "the close button did not hide the palette"
show_palette

xdotool windowfocus --sync "$win"
xdotool key alt+F4
wait_until host_exited || fail "closing the main window did not end the program"
set +e
wait "$host_pid"
status=$?
set -e
host_pid=
[ "$status" = 0 ] || fail "the host exited with $status"

width=$("$vrreg" --machine-hive "$work/machine.db" --user-hive "$work/user.db" \
  query "$state_key" NavigatorWidth) || fail "no NavigatorWidth was saved"
echo "saved: $width"
number=$(echo "$width" | grep -o '0x[0-9a-fA-F]*' | tail -n1)
[ -n "$number" ] || fail "NavigatorWidth is not a number: $width"
value=$((number))
[ "$value" -ge 100 ] && [ "$value" -le 140 ] || fail "the dragged navigator width is $value, not about 120"
echo "PASS"

#!/usr/bin/env bash
# The palette in the interactive host on an X server of the test's own: CONTORA shows the
# palette's window, a click on the folders tab's Computer item and the keyboard (Left,
# Down, Right, Return) browse to the samples folder on the desktop and into Architecture.dxf's
# Blocks, a double-click on the first block asks for its insertion point on the command line,
# the typed answer inserts it (LISTINSERTS prints it) and U takes it back.
#
#   xvfb_palette_test.sh VRELION
#
# Points are the palette window's own coordinates (its layout is the palette's default size).
# Every wait is a bounded poll of a condition.
set -euo pipefail

vrelion=$1
program=$(dirname "$(dirname "$vrelion")")
source "$(dirname "$0")/../../../scripts/testing/xvfb_session.sh" vrelion-xvfb-palette

start_xvfb

cp "$program/vrelion-machine.db" "$work/machine.db"
mkdir "$work/samples" "$work/config"
cp "$program"/Sample/Contora/*.dxf "$work/samples/"
# The work folder is the desktop, whose first folders the tree lists: config, samples.
printf 'XDG_DESKTOP_DIR="%s"\n' "$work" > "$work/config/user-dirs.dirs"
export XDG_CONFIG_HOME="$work/config"
start_host "$vrelion"

wait_until window_mapped "Vrelion" || fail "the main window did not appear"
win=$(find_window "Vrelion")
xdotool windowfocus --sync "$win"
xdotool type --delay 10 "NEW"
xdotool key Return
wait_until window_mapped "Vrelion - Drawing1.dxf" || fail "NEW did not run"
xdotool type --delay 10 "CONTORA"
xdotool key Return
wait_until window_mapped "Contora" || fail "CONTORA showed no palette window"
palette=$(find_window "Contora")

# Wherever the tree starts, Home selects the desktop; Left and Right collapse and expand it
# again, Right moves to the computer and Left collapses that. Down goes past Network and
# config to samples, Right expands it, Down selects Architecture.dxf, Right expands it, Down
# selects its Blocks and Return shows them in the list.
xdotool mousemove --window "$palette" 124 107 click 1
xdotool key Home Left Right Right Left Down Down Down Right Down Right Down Return
# The first block of the list, in the large-icon view: a double-click activates it, and the
# host asks for its point on the command line, which has the keyboard (the prompt reaches
# standard output with its answer).
xdotool mousemove --window "$palette" 259 90 click --repeat 2 --delay 40 1
xdotool type --delay 10 "100,50"
xdotool key Return
wait_until printed "Insertion point for Door 800: 100,50" ||
  fail "the block activated asked for no point, or the answer did not reach it"
xdotool type --delay 10 "LISTINSERTS"
xdotool key Return
wait_until printed "Door 800 at 100, 50, 0" || fail "the block is not in the drawing"
xdotool type --delay 10 "U"
xdotool key Return
xdotool type --delay 10 "LISTINSERTS"
xdotool key Return
wait_until printed "0 block references in model space." || fail "U did not take the block back"

xdotool windowfocus --sync "$win"
xdotool key alt+F4
wait_until host_exited || fail "closing the main window did not end the program"
status=0
wait "$host_pid" || status=$?
host_pid=
[ "$status" = 0 ] || fail "the host exited with $status"
echo "vrelion_xvfb_palette: every check passed"

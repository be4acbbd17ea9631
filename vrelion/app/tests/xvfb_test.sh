#!/usr/bin/env bash
# The interactive host on an X server of the test's own (Xvfb on a free display number): its
# main window appears with the program's title, a command typed with xdotool runs (its echo
# reaches standard output, where the host copies the command line's output, and the title
# names the new drawing), a prompt takes a typed answer and Escape, File > Open... and
# File > Save As... go through GTK's file choosers, and Alt+F4 closes the window and ends the
# program with exit code 0.
#
#   xvfb_test.sh VRELION
#
# Every wait is a bounded poll of a condition.
set -euo pipefail

vrelion=$1
program=$(dirname "$(dirname "$vrelion")")
source "$(dirname "$0")/../../../scripts/testing/xvfb_session.sh" vrelion-xvfb

start_xvfb

cp "$program/vrelion-machine.db" "$work/machine.db"
start_host "$vrelion"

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

# A prompt waits for the user while the loop runs on: a variable's new value typed and
# entered; Escape cancels the next prompt.
# (X input arrives in order: the answer is read once the command prompts.)
xdotool type --delay 10 "CEDISPLAY"
xdotool key Return
xdotool type --delay 10 "0"
xdotool key Return
wait_until printed "Enter new value for CEDISPLAY <1>: 0" || fail "the prompt did not take the typed answer"
xdotool type --delay 10 "CEDISPLAY"
xdotool key Return
xdotool key Escape
wait_until printed "Enter new value for CEDISPLAY <0>:" || fail "the variable did not keep the answer"
xdotool type --delay 10 "NEW"
xdotool key Return
wait_until window_mapped "Vrelion - Drawing2.dxf" || fail "after Escape the next command did not run"

# File > Open... shows GTK's file chooser; a path typed into it opens that drawing.
cp "$program/Sample/Contora/Plumbing.dxf" "$work/Plumbing.dxf"
win=$(find_window "Vrelion - Drawing2.dxf")
xdotool mousemove --window "$win" 20 10 click 1
# The popup menu opens under the title: Down to its first item (New), Down to Open..., Enter.
chooser_mapped() { window_mapped "Open drawing"; }
xdotool key Down Down Return
wait_until chooser_mapped || fail "File > Open... showed no file chooser"
# GTK may still be setting the chooser up when the first keys arrive and drop some of them,
# so the path is typed again (all of it selected first) while the chooser stays open.
opened=0
for attempt in 1 2 3 4 5; do
  chooser=$(find_window "Open drawing")
  [ -n "$chooser" ] || break
  xdotool windowfocus --sync "$chooser"
  xdotool key ctrl+l ctrl+a  # the chooser's location entry, all of its text
  xdotool type --delay 10 "$work/Plumbing.dxf"
  xdotool key Return
  if wait_within 2 window_mapped "Vrelion - Plumbing.dxf"; then opened=1; break; fi
  echo "the file chooser is still open after attempt $attempt"
done
[ "$opened" = 1 ] || fail "the drawing chosen in the file chooser did not open"

# File > Save As... in the save variant of the chooser: a name typed without a suffix is saved
# with the drawing's extension.
win=$(find_window "Vrelion - Plumbing.dxf")
xdotool mousemove --window "$win" 20 10 click 1
xdotool key Down Down Down Return  # New, Open..., Save As...
saver_mapped() { window_mapped "Save drawing as"; }
wait_until saver_mapped || fail "File > Save As... showed no file chooser"
saved=0
for attempt in 1 2 3 4 5; do
  saver=$(find_window "Save drawing as")
  [ -n "$saver" ] || break
  xdotool windowfocus --sync "$saver"
  xdotool key ctrl+a
  xdotool type --delay 10 "$work/copy"
  xdotool key Return
  if wait_within 2 window_mapped "Vrelion - copy.dxf"; then saved=1; break; fi
  echo "the save chooser is still open after attempt $attempt"
done
[ "$saved" = 1 ] || fail "the drawing was not saved under the name typed"
[ -s "$work/copy.dxf" ] || fail "copy.dxf was not written"

win=$(find_window "Vrelion - copy.dxf")
xdotool windowfocus --sync "$win"
xdotool key alt+F4
wait_until host_exited || fail "closing the main window did not end the program"
status=0
wait "$host_pid" || status=$?
host_pid=
[ "$status" = 0 ] || fail "the host exited with $status"
echo "vrelion_xvfb: every check passed"

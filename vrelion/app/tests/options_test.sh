#!/usr/bin/env bash
# The executable's own command line: --help and --version print to standard output and exit
# 0; an unknown option prints the usage to standard error and exits 2; without a display and
# without --headless it says so and exits 2; a missing script exits 1 naming it; drawings
# that cannot open are reported and the host starts.
#
#   options_test.sh VRELION
set -uo pipefail
vrelion=$1
tmp_root=${CONTORA_TEST_TMP:-/tmp}
mkdir -p "$tmp_root"
work=$(mktemp -d "$tmp_root/vrelion-options.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
complain() { echo "FAIL: $*"; failed=1; }

# check NAME EXPECTED_EXIT STREAM PATTERN ARGS...: runs vrelion ARGS, compares the exit code
# and looks for PATTERN (a grep -E expression) in stdout or stderr.
check() {
  local name=$1 expected=$2 stream=$3 pattern=$4
  shift 4
  env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work" XDG_CONFIG_HOME="$work/config" \
    "$vrelion" "$@" >"$work/out" 2>"$work/err"
  local status=$?
  [ "$status" = "$expected" ] || complain "$name: exit code $status, expected $expected"
  grep -qE -- "$pattern" "$work/$stream" ||
    complain "$name: $stream lacks /$pattern/: $(cat "$work/$stream")"
}

check help 0 out '^Usage: vrelion \[OPTION\]\.\.\. \[DRAWING\]\.\.\.$' --help
check help-lists-headless 0 out '--headless' --help
check version 0 out '^vrelion 19\.0 \(build [0-9a-f]+|unknown' --version
check unknown-option 2 err '^vrelion: unknown option --frobnicate$' --frobnicate
check unknown-option-usage 2 err '^Usage: vrelion' --frobnicate
check script-without-headless 2 err 'runs only with --headless' --script x.vrs
check no-display 2 err 'no display could be opened' 
check missing-script 1 err 'the script /nonexistent/s.vrs cannot be read' --headless --script /nonexistent/s.vrs
[ -s "$work/out" ] && complain "an unknown option printed to standard output"

# Headless without a script starts, reaches an idle command line, and exits 0; the user hive
# is made fresh under XDG_CONFIG_HOME.
env -u DISPLAY HOME="$work" XDG_CONFIG_HOME="$work/config" "$vrelion" --headless \
  >"$work/out" 2>"$work/err"
status=$?
[ "$status" = 0 ] || complain "headless start-up: exit code $status: $(cat "$work/err")"
[ -s "$work/err" ] && complain "headless start-up printed errors: $(cat "$work/err")"
[ -f "$work/config/vrelion/user.db" ] || complain "the user hive was not made under XDG_CONFIG_HOME"

# Drawings named on the command line open at start; one that does not parse, or is missing,
# is reported on the command line (copied to standard output) and the host starts anyway.
printf '0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot-a-number\n' >"$work/broken.dxf"
check bad-drawing-argument 0 out 'broken\.dxf' --headless "$work/broken.dxf"
check missing-drawing-argument 0 out 'missing\.dxf' --headless "$work/missing.dxf"
exit $failed

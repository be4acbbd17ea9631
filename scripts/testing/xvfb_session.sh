# Sourced by the interactive host's Xvfb tests: an X server of the test's own and the host
# started on it, with a work folder for hives and output, bounded polls and a cleanup that
# never leaves the X server running.
#
#   source scripts/testing/xvfb_session.sh WORK_PREFIX
#   start_xvfb                 # Xvfb on a free display; DISPLAY set
#   start_host VRELION         # the host in the work folder on machine.db and user.db
#
# The script that sources it copies the machine hive to "$work/machine.db" first.

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps.sh)"; exit 1; }
done

tmp_root=${CONTORA_TEST_TMP:-/tmp}
mkdir -p "$tmp_root"
work=$(mktemp -d "$tmp_root/$1.XXXXXX")
xvfb_pid=
host_pid=
cleanup() {
  set +e  # every step runs, so that the X server never outlives the test
  if [ -n "$host_pid" ]; then kill "$host_pid" 2>/dev/null; wait "$host_pid" 2>/dev/null; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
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

# Polls a command until it succeeds, for at most N seconds (wait_until: 10 seconds).
wait_within() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.01
  done
}
wait_until() { wait_within 10 "$@"; }
has_display_number() { grep -q '^[0-9]' "$work/display" 2>/dev/null; }
find_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
window_mapped() { [ -n "$(find_window "$1")" ]; }
window_gone() { [ -z "$(find_window "$1")" ]; }
printed() { grep -qF -- "$1" "$work/host.out" 2>/dev/null; }
host_exited() { ! kill -0 "$host_pid" 2>/dev/null; }
display_answers() { xdotool getdisplaygeometry >/dev/null 2>&1; }

start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.out" &
  xvfb_pid=$!
  wait_until has_display_number || fail "Xvfb did not start: $(cat "$work/xvfb.out")"
  export DISPLAY=:$(head -n1 "$work/display")
  export NO_AT_BRIDGE=1            # no accessibility bus on this display
  export GSETTINGS_BACKEND=memory  # nor a session bus for dconf
  unset XAUTHORITY WAYLAND_DISPLAY
  # A loaded machine can name the display before it takes clients.
  wait_until display_answers || fail "the display $DISPLAY takes no clients: $(cat "$work/xvfb.out")"
}

start_host() {
  (cd "$work" && exec "$1" --machine-hive machine.db --user-hive user.db \
      >"$work/host.out" 2>"$work/host.err") &
  host_pid=$!
}

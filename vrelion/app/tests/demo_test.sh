#!/usr/bin/env bash
# The main job's headless demo (vrelion/app/demo/demo.vrs), run as scripts/run.sh runs it but
# in a temporary folder of its own: the program's sample drawings open, the Sample folder as
# the desktop, a fresh user hive. It must end with exit 0 and write its snapshots.
#
#   demo_test.sh VRELION DEMO.vrs
set -euo pipefail

vrelion=$1
demo=$2
program=$(dirname "$(dirname "$vrelion")")
work=$(mktemp -d "${CONTORA_TEST_TMP:-/tmp}/demo.XXXXXX")
trap 'rm -rf "$work"' EXIT

drawings=()
for drawing in "$program"/Sample/Contora/*.dxf; do
  [ "$(basename "$drawing")" = Architecture.dxf ] || drawings+=("$drawing")
done
drawings+=("$program/Sample/Contora/Architecture.dxf")
mkdir -p "$work/config" "$work/out"
printf 'XDG_DESKTOP_DIR="%s"\n' "$(realpath "$program/Sample")" > "$work/config/user-dirs.dirs"
XDG_CONFIG_HOME="$work/config" "$vrelion" --headless --script "$demo" --snapshot-dir "$work/out" \
  --user-hive "$work/user.db" "${drawings[@]}"
for snapshot in vrelion-main vrelion-palette vrelion-palette-blocks vrelion-block-inserted; do
  [ -s "$work/out/$snapshot.png" ] || { echo "FAIL: the demo wrote no $snapshot.png" >&2; exit 1; }
done

#!/usr/bin/env bash
# Runs one scenario script with `vrelion --headless --script` in a temporary folder of its
# own: a copy of the build's machine hive, a fresh user hive, the sample drawings in
# samples/, the test data in data/, the host core's test modules in modules/ and the
# drawings ezdxf wrote in ezdxf/; snapshots go into snapshots/. The folder is also the
# user's desktop (XDG_DESKTOP_DIR), the first folder the palette's folders tab lists.
#
#   run_scenario.sh VRELION SCRIPT.vrs DATA_DIR MODULES_DIR EZDXF_DIR
#
# Header comments of the script say what the run must show:
#   # exit: N          the exit code (default 0)
#   # stderr: TEXT     TEXT appears in standard error
#   # stdout: TEXT     TEXT appears in standard output
#   # no-stdout: TEXT  TEXT does not appear in standard output
#   # file: PATH       the run made PATH (relative to the folder), a PNG for *.png
#   # copy: FROM TO    before the run, FROM is copied to TO (both relative to the folder)
set -euo pipefail

vrelion=$1
script=$2
data=$3
modules=$4
ezdxf=$5
program=$(dirname "$(dirname "$vrelion")")

tmp_root=${CONTORA_TEST_TMP:-/tmp}
mkdir -p "$tmp_root"
work=$(mktemp -d "$tmp_root/vrelion-scenario.XXXXXX")
trap 'rm -rf "$work"' EXIT

cp "$program/vrelion-machine.db" "$work/machine.db"
cp -r "$program/Sample/Contora" "$work/samples"
cp -r "$data" "$work/data"
cp -r "$modules" "$work/modules"
mkdir "$work/ezdxf"
cp "$ezdxf"/*.dxf "$work/ezdxf/"
mkdir "$work/config"
printf 'XDG_DESKTOP_DIR="%s"\n' "$work" > "$work/config/user-dirs.dirs"
while read -r from to; do
  cp "$work/$from" "$work/$to"
done < <(sed -n 's/^# copy: //p' "$script")

expected_exit=$(sed -n 's/^# exit: *//p' "$script" | head -n1)
expected_exit=${expected_exit:-0}

set +e
(cd "$work" && XDG_CONFIG_HOME="$work/config" "$vrelion" --headless --script "$script" --machine-hive machine.db \
    --user-hive user.db --snapshot-dir snapshots >stdout.txt 2>stderr.txt)
status=$?
set -e

failed=0
complain() { echo "FAIL: $*"; failed=1; }
[ "$status" = "$expected_exit" ] || complain "exit code $status, expected $expected_exit"
while IFS= read -r text; do
  grep -qF -- "$text" "$work/stderr.txt" || complain "standard error lacks: $text"
done < <(sed -n 's/^# stderr: //p' "$script")
while IFS= read -r text; do
  grep -qF -- "$text" "$work/stdout.txt" || complain "standard output lacks: $text"
done < <(sed -n 's/^# stdout: //p' "$script")
while IFS= read -r text; do
  grep -qF -- "$text" "$work/stdout.txt" && complain "standard output has: $text"
done < <(sed -n 's/^# no-stdout: //p' "$script")
while IFS= read -r file; do
  if [ ! -s "$work/$file" ]; then
    complain "$file was not written"
  elif [[ "$file" == *.png ]] && ! head -c 8 "$work/$file" | grep -q PNG; then
    complain "$file is not a PNG file"
  fi
done < <(sed -n 's/^# file: //p' "$script")

if [ "$failed" != 0 ]; then
  echo "--- standard output"; cat "$work/stdout.txt"
  echo "--- standard error"; cat "$work/stderr.txt"
  exit 1
fi
echo "ok: $(basename "$script")"

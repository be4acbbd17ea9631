#!/usr/bin/env bash
# Builds and runs every test: scripts/test.sh [release|sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."

config=${1:-release}
bash scripts/build.sh "$config"
dir=build/$config
rm -rf "$dir/test-tmp"
mkdir -p "$dir/test-tmp"
if [ "$config" = sanitize ]; then
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
fi
ctest --test-dir "$dir" -j "$(nproc)" --output-on-failure --timeout 300

#!/usr/bin/env bash
# Builds and runs every test: scripts/test.sh [release|sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."

config=${1:-release}
bash scripts/build.sh "$config"
dir=build/$config
rm -rf "$dir/test-tmp"
mkdir -p "$dir/test-tmp"
if [ "$config" = sanitize ]; then source scripts/sanitizer-env.sh; fi
ctest --test-dir "$dir" -j "$(nproc)" --output-on-failure --timeout 300

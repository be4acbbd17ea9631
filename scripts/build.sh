#!/usr/bin/env bash
# Configures and builds one configuration: scripts/build.sh [release|sanitize] [ninja targets...]
# The build tree is build/<configuration>; warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."

config=${1:-release}
shift || true
case "$config" in
  release) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  sanitize) flags=(-DCMAKE_BUILD_TYPE=Debug -DCONTORA_SANITIZE=ON -DCONTORA_BENCH=OFF) ;;
  *) echo "unknown configuration: $config (release or sanitize)" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh
if [ "$config" = sanitize ]; then source scripts/sanitizer-env.sh; fi
dir=build/$config
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCONTORA_WERROR=ON "${flags[@]}"
fi
cmake --build "$dir" -j "$(nproc)" -- "$@"

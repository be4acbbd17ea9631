#!/usr/bin/env bash
# The main job: builds Contora and shows what it can do so far.
# Until the host runs the palette, that is: the drive map and the sample drawings as the
# platform's file system lists them, the window system's painting as out/window-gallery.png
# and the gallery of painted controls as PNG files in out/gallery.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build.sh release
bin=build/release
mkdir -p out
hives=(--machine-hive out/machine.db --user-hive out/user.db)

echo "== Drives"
"$bin/tools/vrdir/vrdir" "${hives[@]}"
sample=$(realpath "$bin/Sample/Contora" 2>/dev/null || true)
if [ -n "$sample" ] && [ -d "$sample" ]; then
  echo "== Sample drawings"
  "$bin/tools/vrdir/vrdir" "${hives[@]}" "C:${sample//\//\\}"
fi
echo "== Window system"
"$bin/tools/paint_gallery/paint_gallery" out/window-gallery.png
if [ -x "$bin/tools/gallery/gallery" ]; then
  echo "== Gallery"
  "$bin/tools/gallery/gallery" out/gallery
  ls out/gallery
fi

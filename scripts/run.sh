#!/usr/bin/env bash
# The main job: builds Contora and shows what it can do so far: the drive map and the sample
# drawings as the platform's file system lists them, and PNG files in out/: the sample blocks
# rendered by the drawing library, the framework's sample window, the window system's
# painting and the gallery of every control. Then it starts the host, vrelion, with the
# sample drawings open: its main window on the display when $DISPLAY is set; otherwise
# headless, running vrelion/app/demo/demo.vrs, which types commands, browses the palette to a
# sample's blocks, inserts one and writes snapshots of the main window and the palette into
# out/.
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
echo "== Sample blocks"
cmake --build "$bin" --target drawing_sample_sheet > /dev/null
cp "$bin/drawing/sample_sheet.png" out/sample-sheet.png
echo out/sample-sheet.png
echo "== Framework sample (a frame, a splitter, a form view with a tree, a list)"
"$bin/platform/framework/views/sample/framework_sample" --snapshot out/framework-sample.png
echo out/framework-sample.png
echo "== Window system"
"$bin/tools/paint_gallery/paint_gallery" out/window-gallery.png
if [ -x "$bin/tools/gallery/gallery" ]; then
  echo "== Gallery"
  "$bin/tools/gallery/gallery" out/gallery
  ls out/gallery
fi

echo "== vrelion with the sample drawings"
vrelion="$bin/bin/vrelion"
drawings=()
for drawing in "$bin"/Sample/Contora/*.dxf; do
  [ "$(basename "$drawing")" = Architecture.dxf ] || drawings+=("$drawing")
done
drawings+=("$bin/Sample/Contora/Architecture.dxf")  # opened last: the current drawing
if [ -n "${DISPLAY:-}" ]; then
  "$vrelion" "${drawings[@]}"
else
  rm -f out/vrelion-user.db
  # The palette's folders tab starts at the desktop: here the program's Sample folder, so that
  # the demo reaches the sample drawings in a few keys wherever the tree is built.
  mkdir -p out/vrelion-config
  printf 'XDG_DESKTOP_DIR="%s"\n' "$(realpath "$bin/Sample")" > out/vrelion-config/user-dirs.dirs
  XDG_CONFIG_HOME="$PWD/out/vrelion-config" "$vrelion" --headless \
    --script vrelion/app/demo/demo.vrs --snapshot-dir out \
    --user-hive out/vrelion-user.db "${drawings[@]}"
fi

#!/bin/sh
# Screenshots of the test palette at 100 % and 200 % under Xvfb:
#   tools/controlsPreview/screenshots.sh BUILD_DIR OUT_DIR
set -eu
build=${1:-build}
out=${2:-.}
mkdir -p "$out"
export ZOX2_HOME="$(mktemp -d)"
for scale in 1 2; do
  QT_SCALE_FACTOR=$scale xvfb-run -a -s "-screen 0 1600x1000x24" \
    "$build/bin/controlsPreview" "$out/controls-${scale}x.png"
done
rm -rf "$ZOX2_HOME"

#!/usr/bin/env bash
# Screenshot of the wait dialog in a whole run: our test editor runs the filter plug-in, the Qt side
# library shows its dialog while the program runs;
# a stand-in for the program grabs the screen and ends without a result. Taken under Xvfb.
#   tools/image-editor-run-screenshot.sh [OUTDIR]   (default: build/screenshots)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${ZYX_BUILD_DIR:-$here/build}
out=${1:-$build/screenshots}
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --build "$build" --target zyximageeditorshot
# The library finds the program as "<library folder>/../bin/ZyxOrthix2": a copy of it beside the
# stand-in.
mkdir -p "$scratch/lib" "$scratch/bin" "$scratch/home"
cp "$(find "$build" -name libPhotoshopPlugin-qtzox2.so -print -quit)" "$scratch/lib/"
cp "$build/bin/zyximageeditorshot" "$scratch/bin/ZyxOrthix2"
ZYX_ORTHIX2_PLUGIN_LIBRARY="$scratch/lib/libPhotoshopPlugin-qtzox2.so" ZOX2_HOME="$scratch/home" \
  xvfb-run -a -s "-screen 0 1600x1000x24" "$scratch/bin/ZyxOrthix2" --shot-host \
  "$(find "$build" -name 'ps-filter*.so' -print -quit)" "$out/image-editor-run.png"
echo "Screenshot in $out: image-editor-run.png"

#!/usr/bin/env bash
# Screenshot of the image editor's wait dialog, taken under Xvfb.
#   tools/image-editor-wait-screenshot.sh [OUTDIR]   (default: build/screenshots)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${ZYX_BUILD_DIR:-$here/build}
out=${1:-$build/screenshots}
mkdir -p "$out"
cmake --build "$build" --target zyximageeditorwaitshot
xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/zyximageeditorwaitshot" "$out/image-editor-wait.png"
echo "Screenshot in $out: image-editor-wait.png"

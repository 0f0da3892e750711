#!/usr/bin/env bash
# Screenshots of the about box, of message boxes and of the Save As, Open Image and Load original image
# dialogs in one language, taken under Xvfb.
#   tools/dialog-screenshots.sh [OUTDIR] [LANGUAGE-NUMBER]   (default: build/screenshots, 1041 Japanese)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${ZYX_BUILD_DIR:-$here/build}
out=${1:-$build/screenshots}
language=${2:-1041}
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --build "$build" --target zyxdialogshots
ZOX2_HOME="$scratch" xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/zyxdialogshots" "$out" "$language"
echo "Screenshots in $out: about.png warning.png failed-save.png update-error.png message.png refused-open.png" \
  "not-original.png no-module.png original-file.png save-as.png open-image.png load-original.png"

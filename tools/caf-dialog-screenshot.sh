#!/usr/bin/env bash
# Screenshots of the module selection dialog with modules in every state, at rest and while one
# downloads from a local server, and the original-file dialog with its explanation open, taken under Xvfb.
#   tools/caf-dialog-screenshot.sh [OUTDIR] [LANGUAGE-NUMBER]   (default: build/screenshots, 1033 English)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${ZYX_BUILD_DIR:-$here/build}
out=${1:-$build/screenshots}
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --build "$build" --target zyxcafdialogshot
ZOX2_HOME="$scratch" xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/zyxcafdialogshot" "$out" "${2:-1033}"
echo "Screenshots in $out: cafDialog.png cafDialogDownloading.png originalFileDialog.png"

#!/usr/bin/env bash
# Screenshot of the update dialog with release notes, after a forced check against a local server,
# taken under Xvfb.
#   tools/update-dialog-screenshot.sh [OUTDIR] [LANGUAGE-NUMBER]   (default: build/screenshots, 1033 English)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${ZYX_BUILD_DIR:-$here/build}
out=${1:-$build/screenshots}
language=${2:-1033}
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --build "$build" --target updateCheckShot
ZOX2_HOME="$scratch" xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/updateCheckShot" "$out" "$language"
echo "Screenshot in $out: update-dialog.png"

#!/bin/sh
# Screenshots of widgets under Xvfb. Usage: tools/screenshots/take.sh BUILD_DIR OUTPUT_DIR
set -e
build=${1:-build}
out=${2:-$build/screenshots}
mkdir -p "$out"
ZOX2_HOME=$(mktemp -d) xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/settingsColumnShot" "$out/settings-column.png"
echo "$out/settings-column.png"

#!/usr/bin/env bash
# Screenshots of the program's start screen, its recent-images menu, the preferences and the save
# options, taken under Xvfb with freshly drawn sample pictures, in the language the program speaks.
#   tools/window-parts-screenshots.sh [OUTDIR] [LANGUAGE-NUMBER]   (default: build/screenshots, 1033 English)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${ZYX_BUILD_DIR:-$here/build}
out=${1:-$build/screenshots}
language=${2:-1033}
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --build "$build" --target windowPartsScreenshot
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/zyx_system_bus_socket
ZOX2_HOME="$scratch" xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/windowPartsScreenshot" "$out" "$language"

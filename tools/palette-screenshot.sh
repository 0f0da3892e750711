#!/bin/sh
# Pictures of the distortion, volume-deformation and horizon palettes under Xvfb, over the sample photograph.
#   tools/palette-screenshot.sh [BUILD_DIR] [OUT_FOLDER] [LANGUAGE-NUMBER]   (default: the stored language)
set -e
build=${1:-build}
out=${2:-$build/palette-screenshots}
mkdir -p "$out"
export ZOX2_HOME="$build/screenshot-home"
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/zyx_system_bus_socket
xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/paletteScreenshot" "$build/samples/facade.jpg" "$out" ${3:+"$3"}

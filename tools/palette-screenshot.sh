#!/bin/sh
# Pictures of the distortion and volume-deformation palettes under Xvfb, over the sample photograph.
#   tools/palette-screenshot.sh [BUILD_DIR] [OUT_FOLDER]
set -e
build=${1:-build}
out=${2:-$build/palette-screenshots}
mkdir -p "$out"
export ZOX2_HOME="$build/screenshot-home"
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/zyx_system_bus_socket
xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/paletteScreenshot" "$build/samples/facade.jpg" "$out"

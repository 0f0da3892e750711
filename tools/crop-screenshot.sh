#!/bin/sh
# Screenshot of the crop rectangle on the corrected sample photograph under Xvfb: mask, handles, grid,
# size label and the crop tool pane.
#   tools/crop-screenshot.sh [BUILD_DIR] [OUT.png]
set -e
build=${1:-build}
out=${2:-$build/crop-screenshot.png}
export ZOX2_HOME="$build/screenshot-home"
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/zyx_system_bus_socket
xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/cropScreenshot" "$build/samples/facade.jpg" "$out"

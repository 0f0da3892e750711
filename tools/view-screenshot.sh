#!/bin/sh
# Screenshot of the views' test window under Xvfb: the before/after pair of the sample photograph with a
# perspective change, the grid overlay and the loupe.
#   tools/view-screenshot.sh [BUILD_DIR] [OUT.png]
set -e
build=${1:-build}
out=${2:-$build/view-screenshot.png}
export ZOX2_HOME="$build/screenshot-home"
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/zyx_system_bus_socket
xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/viewScreenshot" "$build/samples/facade.jpg" "$out"

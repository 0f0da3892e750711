#!/bin/sh
# Screenshots of the perspective tool under Xvfb: the rectangle tool's handles on the sample façade
# before Apply, and the corrected result after it.
#   tools/keystoning-screenshot.sh [BUILD_DIR] [BEFORE.png] [AFTER.png]
set -e
build=${1:-build}
before=${2:-$build/keystoning-before.png}
after=${3:-$build/keystoning-after.png}
export ZOX2_HOME="$build/screenshot-home"
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/zyx_system_bus_socket
xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/keystoningScreenshot" "$build/samples/facade.jpg" "$before" "$after"

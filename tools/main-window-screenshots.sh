#!/bin/sh
# Screenshots of the main window under Xvfb: the sample photograph in the single view, the before/after
# pair with the correction palettes, the same with the automatic distortion correction on, and full screen.
#   tools/main-window-screenshots.sh [BUILD_DIR] [OUTDIR]
set -e
build=${1:-build}
out=${2:-$build/main-window-screenshots}
export ZOX2_HOME="$build/screenshot-home"
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/zyx_system_bus_socket
xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/mainWindowScreenshot" "$build/samples/facade.jpg" "$out"

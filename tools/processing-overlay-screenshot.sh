#!/bin/sh
# Screenshots under Xvfb of a view's processing overlay over the sample photograph, as the window shows it
# while it records a snapshot: the whole window, and the overlay with the photograph around it.
#   tools/processing-overlay-screenshot.sh [BUILD_DIR] [OUTDIR] [LANGUAGE-NUMBER]   (default: the stored language)
set -e
build=${1:-build}
out=${2:-$build/processing-overlay-screenshots}
export ZOX2_HOME="$build/screenshot-home"
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/zyx_system_bus_socket
xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/processingOverlayShot" "$build/samples/facade.jpg" "$out" ${3:+"$3"}

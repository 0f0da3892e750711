#!/bin/sh
# Screenshots of the main window under Xvfb: the sample photograph in the single view, the settings
# dock's title bar, the before/after pair with the correction palettes, the same with the automatic
# distortion correction on, full screen, the volume palette's sliders, the crop palette, the perspective
# tool with its pane, the window's icon; and the window run for the photo-library application with its
# bottom bar.
#   tools/main-window-screenshots.sh [BUILD_DIR] [OUTDIR] [LANGUAGE-NUMBER]   (default: the stored language)
set -e
build=${1:-build}
out=${2:-$build/main-window-screenshots}
export ZOX2_HOME="$build/screenshot-home"
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/zyx_system_bus_socket
xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/mainWindowScreenshot" "$build/samples/facade.jpg" "$out" ${3:+"$3"}
xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/mainWindowScreenshot" "$build/samples/facade.jpg" "$out" lightroom ${3:+"$3"}

#!/bin/sh
# Screenshots under Xvfb of the controls the keyboard is on, reached by Tab: a palette's slider bar and
# field (its text selected), the perspective's Natural, a palette's and the preferences' check box, the
# custom ratio's hint, an open tool's Apply and its colour swatch, and the box a greyed command's key
# shows, in English and in German.
#   tools/keyboard-focus-screenshots.sh [BUILD_DIR] [OUTDIR]
set -e
build=${1:-build}
out=${2:-$build/keyboard-focus-screenshots}
export ZOX2_HOME="$build/screenshot-home"
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/zyx_system_bus_socket
for language in 1033 1031; do
  xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/keyboardFocusShot" "$build/samples/facade.jpg" "$out" "$language"
done

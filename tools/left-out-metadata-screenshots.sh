#!/bin/sh
# Screenshots under Xvfb of a start with a photograph whose metadata the open leaves out: the message over
# the window, then the horizon palette with its rotation at -44.5 degrees, then the window at its smallest
# with the volume palette's horizontal intensity at 200; in each language number given (the stored
# language when none is).
#   tools/left-out-metadata-screenshots.sh [BUILD_DIR] [OUTDIR] [LANGUAGE-NUMBER ...]
set -e
build=${1:-build}
out=${2:-$build/left-out-metadata-screenshots}
[ $# -gt 2 ] && shift 2 || set --
export ZOX2_HOME="$build/screenshot-home"
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/zyx_system_bus_socket
if [ $# -eq 0 ]; then
  xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/leftOutMetadataShot" "$build/samples/facade.jpg" "$out"
fi
for language in "$@"; do
  xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/leftOutMetadataShot" "$build/samples/facade.jpg" "$out" "$language"
done

#!/bin/sh
# Screenshots under Xvfb of the horizon palette's Rotation field after a value typed into it: "2,5" in
# English and "95" in German by default, or the typed text and language number given.
#   tools/typed-value-screenshots.sh [BUILD_DIR] [OUTDIR] [TYPED LANGUAGE-NUMBER ...]
set -e
build=${1:-build}
out=${2:-$build/typed-value-screenshots}
[ $# -gt 2 ] && shift 2 || set -- "2,5" 1033 "95" 1031
export ZOX2_HOME="$build/screenshot-home"
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/zyx_system_bus_socket
while [ $# -ge 2 ]; do
  xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/typedValueShot" "$build/samples/facade.jpg" "$out" "$1" "$2"
  shift 2
done

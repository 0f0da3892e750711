#!/bin/sh
# Screenshots under Xvfb of the number fields outside the palettes after values typed into them: the save
# options' quality after "105", the crop palette's custom ratio after "4.5/3" and the preferences with the
# grid size 150, in English by default or in the language whose number is given.
#   tools/number-fields-screenshots.sh [BUILD_DIR] [OUTDIR] [LANGUAGE-NUMBER]
set -e
build=${1:-build}
out=${2:-$build/number-fields-screenshots}
export ZOX2_HOME="$build/screenshot-home"
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/zyx_system_bus_socket
xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/numberFieldsShot" "$build/samples/facade.jpg" "$out" ${3:+"$3"}

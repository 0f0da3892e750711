#!/usr/bin/env bash
# Screenshot of the photo-library plug-in's batch window while the second of three pictures is
# processed (a stand-in for the program answers), taken under Xvfb.
#   tools/photo-library-screenshot.sh [OUTDIR]   (default: build/screenshots)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${ZYX_BUILD_DIR:-$here/build}
out=${1:-$build/screenshots}
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --build "$build" --target zyxphotolibraryshot
ZYX_ORTHIX2_PROGRAM="$build/bin/fakeZyxOrthix2" ZYX_FAKE_APP_LOG="$scratch/runs.log" ZYX_FAKE_APP_CODES="1,0,0,0" \
  ZYX_FAKE_APP_DELAY_MS=1000 XDG_RUNTIME_DIR="$scratch" \
  xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- "$build/bin/zyxphotolibraryshot" \
  "$build/lib/Zyxzox2-Aperture.so" "$out/photo-library-batch.png"
echo "Screenshot in $out: photo-library-batch.png"

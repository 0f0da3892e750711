#!/usr/bin/env bash
# Screenshot of the installer pane over a made-up desktop (two photo-library releases, one
# image-editor bundle, one image-editor plug-in folder), taken under Xvfb.
#   tools/installer-screenshot.sh [OUTDIR]   (default: build/screenshots)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${ZYX_BUILD_DIR:-$here/build}
out=${1:-$build/screenshots}
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --build "$build" --target zyxinstaller installer-pane
mkdir -p "$scratch/home/applications" "$scratch/system/Adobe/Plug-Ins/Elements 11" "$scratch/programs/ps" \
  "$scratch/runtime"
chmod 700 "$scratch/runtime"
cp /bin/true "$scratch/programs/lightroom"
cp /bin/true "$scratch/programs/ps/photoshop"
entry() { printf '[Desktop Entry]\nType=Application\nName=%s\nExec=%s\n%s\n' "$2" "$3" "$4" > "$scratch/home/applications/$1.desktop"; }
entry com.adobe.Lightroom5 Lightroom "$scratch/programs/lightroom" "X-BundleVersion=5.7.1"
entry com.adobe.Lightroom6 Lightroom "$scratch/programs/lightroom" "X-BundleVersion=6.0"
entry photoshop Photoshop "$scratch/programs/ps/photoshop" $'X-BundleIdentifier=com.adobe.Photoshop\nX-BundleShortVersion=16.0'
XDG_DATA_HOME="$scratch/home" XDG_DATA_DIRS="$scratch/system" XDG_RUNTIME_DIR="$scratch/runtime" \
  xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/zyxinstaller" "$build/lib/installer-pane.so" \
  --screenshot "$out/installer-pane.png"
echo "Screenshot in $out: installer-pane.png"

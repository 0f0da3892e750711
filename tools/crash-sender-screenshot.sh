#!/usr/bin/env bash
# Screenshots of the crash sender's window under Xvfb.
#   tools/crash-sender-screenshot.sh [OUTDIR] [LANGUAGE-NUMBER]   (default: build/screenshots, 1033 English)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${ZYX_BUILD_DIR:-$here/build}
out=${1:-$build/screenshots}
language=${2:-1033}
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --build "$build" --target crashSenderShot
mkdir -p "$scratch/.local/share/Zyx Labs/zox2"
cat > "$scratch/.local/share/Zyx Labs/zox2/Data.plist" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict><key>ZyxAppLanguage</key><string>$language</string></dict></plist>
PLIST
ZOX2_HOME="$scratch" xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/crashSenderShot" "$out"
echo "Screenshots in $out: crash-sender.png crash-sender-failed.png crash-sender-details.png"

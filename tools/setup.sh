#!/usr/bin/env bash
# One entry for a fresh Debian 12 machine (as root):
#   tools/setup.sh run    install packages, build, open the sample photograph
#   tools/setup.sh test   install packages, build, run the whole test suite
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${ZYX_BUILD_DIR:-$here/build}
jobs=$(nproc)

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qtbase5-dev qtscript5-dev libqt5svg5-dev qttools5-dev qttools5-dev-tools qt5-image-formats-plugins
  libquazip1-qt5-dev libkdsoap-dev libopencv-core-dev libopencv-imgproc-dev libopencv-imgcodecs-dev
  libexiv2-dev liblcms2-dev libboost-dev libspdlog-dev libjpeg-dev libtiff-dev libsqlite3-dev liblensfun-data-v1
  qttranslations5-l10n fonts-noto-core fonts-noto-cjk fonts-open-sans fonts-quicksand
  xvfb xauth dbus
)

install_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if ((${#missing[@]})); then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

build_all() {
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$build" -j "$jobs"
}

case "${1:-}" in
  run)
    install_packages
    build_all
    sample="$build/samples/facade.jpg"
    if [ -n "${DISPLAY:-}" ]; then
      exec "$build/bin/ZyxOrthix2" "$sample"
    else
      exec xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/ZyxOrthix2" "$sample"
    fi
    ;;
  test)
    install_packages
    build_all
    cd "$build"
    exec dbus-run-session -- ctest --output-on-failure -j "$jobs"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

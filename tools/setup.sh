#!/usr/bin/env bash
# One entry for a fresh Debian 12 machine (as root):
#   tools/setup.sh run    install packages, build, open the sample photograph
#   tools/setup.sh test   install packages, build, run the whole test suite
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${ZYX_BUILD_DIR:-$here/build}
jobs=$(nproc)

packages=(
  build-essential cmake ninja-build ccache pkg-config lld
  qtbase5-dev qtscript5-dev libqt5svg5-dev qttools5-dev qttools5-dev-tools qt5-image-formats-plugins
  libquazip1-qt5-dev libkdsoap-dev libopencv-core-dev libopencv-imgproc-dev libopencv-imgcodecs-dev
  libexiv2-dev liblcms2-dev libboost-dev libspdlog-dev libjpeg-dev libtiff-dev libsqlite3-dev liblensfun-data-v1
  libxcb1-dev
  qttranslations5-l10n fonts-noto-core fonts-noto-cjk fonts-open-sans fonts-quicksand
  xvfb xauth dbus
  libvips-tools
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

# The build type's flags and options follow; both commands build in the same folder.
build_all() {
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$build" -j "$jobs"
}

minutes() {
  printf '%d min %02d s' $(($1 / 60)) $(($1 % 60))
}

case "${1:-}" in
  run)
    install_packages
    # The program as shipped (no test programs, and none of their holds and hooks in it), with the
    # benchmarks and screenshot programs.
    # Its libraries and programs are compiled a batch of their sources at a time (a unity build), which
    # reads the Qt, OpenCV and exiv2 headers once a batch rather than once a file: in under half the time.
    build_all -DCMAKE_UNITY_BUILD=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g -DNDEBUG" -DZYX_TESTS=OFF \
      -DZYX_BENCH=ON -DZYX_SCREENSHOTS=ON
    sample="$build/samples/facade.jpg"
    if [ -n "${DISPLAY:-}" ]; then
      exec "$build/bin/ZyxOrthix2" "$sample"
    else
      exec xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bin/ZyxOrthix2" "$sample"
    fi
    ;;
  test)
    install_packages
    # The test programs and what they run, optimised as shipped but without debug information: a test
    # reports its failures by file and line itself, and a crash's report names its functions from the
    # symbol tables. The benchmarks and screenshot programs are for `run`. Every source is compiled alone,
    # as the build by hand compiles it: a batch of sources compiled together would let one file use what
    # another of its batch included, and so hide a missing include until a build by hand failed on it.
    started=$SECONDS
    build_all -DCMAKE_UNITY_BUILD=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DZYX_TESTS=ON -DZYX_BENCH=OFF \
      -DZYX_SCREENSHOTS=OFF
    built=$SECONDS
    cd "$build"
    status=0
    # The test programs mostly wait: for the window's own timers, a save, a server's answer. Most of
    # them keep a processor busy for a tenth to a fifth of their time, so four run side by side per
    # processor.
    dbus-run-session -- ctest --output-on-failure -j "$((jobs * 4))" | tee ctest-output.log || status=$?
    echo "Build $(minutes $((built - started))), tests $(minutes $((SECONDS - built))), in all $(minutes $((SECONDS - started)))"
    echo "Slowest tests:"
    # The list is read to its end (sed, not head): under pipefail a reader that stops early lets sort die of
    # SIGPIPE when its output comes in more than one write, and a green suite would end with status 141.
    sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 s  \1/p' ctest-output.log | sort -rn | sed -n 1,5p
    exit "$status"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

#!/bin/bash
# How long the program takes from its start to the first preview of the picture it was started with:
# each run starts it pinned to two cores and waits for the log's "First preview of the opened image"
# line. Per run: the time to that line, to the first log line and to the open, and the line's own
# figure (from the start of the open); then the medians. The first run starts with a fresh home.
#   tools/start-first-preview.sh [BUILD_DIR] [PICTURE] [RUNS]
# The 24-megapixel facade is made by bench_windowOpen when the picture is missing, as each kind of file
# the bench opens: PICTURE named photo24mp.jpg, photo24mp-exif6.jpg, photo24mp-progressive.jpg,
# photo24mp-lzw16.tif or photo24mp-raw16.tif in any folder.
build=${1:-build}
picture=${2:-/tmp/photo24mp.jpg}
runs=${3:-6}
cores=${CORES:-0,1}
program="$build/bin/ZyxOrthix2"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
if [ -z "$DBUS_SESSION_BUS_ADDRESS" ]; then
  exec dbus-run-session -- "$0" "$build" "$picture" "$runs"
fi
if [ ! -f "$picture" ]; then
  baseline="$picture"
  for kind in -exif6.jpg -progressive.jpg -lzw16.tif -raw16.tif; do
    case "$picture" in *"$kind") baseline="${picture%"$kind"}.jpg" ;; esac
  done
  "$build/bin/bench_windowOpen" --runs 1 --keep "$baseline" >/dev/null || exit 1
  [ -f "$picture" ] || { echo "no picture at $picture" >&2; exit 1; }
fi
[ -x "$program" ] || { echo "no program at $program" >&2; exit 1; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export ZOX2_HOME="$home"
ms() { echo $(( $(date -d "$1" +%s%N) / 1000000 )); }
stamp() { grep -m1 "$2" "$1" | cut -c1-23; }
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

totals=()
figures=()
for run in $(seq 1 "$runs"); do
  rm -rf "$home/.local/state"
  start=$(( $(date +%s%N) / 1000000 ))
  taskset -c "$cores" "$program" "$picture" >/dev/null 2>&1 &
  pid=$!
  log=""
  for _ in $(seq 1 2000); do
    log=$(find "$home" -name ZyxLogger.log 2>/dev/null | head -1)
    [ -n "$log" ] && grep -q "First preview" "$log" && break
    sleep 0.005
  done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if ! grep -q "First preview" "$log" 2>/dev/null; then
    echo "run $run: no first preview within 10 s" >&2
    exit 1
  fi
  line=$(( $(ms "$(stamp "$log" 'First preview')") - start ))
  first=$(( $(ms "$(head -1 "$log" | cut -c1-23)") - start ))
  open=$(( $(ms "$(stamp "$log" 'CBaseMainWindow::openFile')") - start ))
  figure=$(grep -o "First preview of the opened image: [0-9]*" "$log" | grep -o "[0-9]*$")
  echo "run $run: $line ms to the line (first log line $first, open $open); the line says $figure ms"
  totals+=("$line")
  figures+=("$figure")
done
echo "median: $(median "${totals[@]}") ms to the line; the line says $(median "${figures[@]}") ms"

#!/usr/bin/env bash
# Runs each ctest entry of a build once on a busy processor: the entry pinned to one core beside four busy
# loops pinned to the same core, as on a machine whose other work takes that core. A test that bounds the
# wall clock where the program bounds processor time, that sleeps where it should wait for a condition, or
# whose waits are too short for a loaded machine fails here. The entries run side by side, one to a core.
#   run-tests-on-busy-cores.sh BUILD_DIR CORES [REGEX]
# CORES is a list such as 5,6,7; REGEX picks entries as ctest -R does (all by default). Each entry's line
# (status, seconds) comes as it ends; its output is in BUILD_DIR/busy-cores/ENTRY.log. Exits 1 when an
# entry failed.
set -euo pipefail
build=$(cd "$1" && pwd) cores=$2 regex=${3:-.}
out=$build/busy-cores
mkdir -p "$out"
rm -f "$out"/*.log "$out/queue" "$out/results"
touch "$out/results" "$out/queue.lock"

(cd "$build" && ctest -N -R "$regex") | sed -nE 's/^ *Test +#[0-9]+: (.+)$/\1/p' >"$out/queue"
echo "$(wc -l <"$out/queue") entries on the busy cores $cores"

# Takes the next entry off the queue, or nothing when it is empty (the queue file is replaced, hence a lock
# file of its own).
next() {
  flock "$out/queue.lock" bash -c 'entry=$(head -n 1 "$1"); [[ -z $entry ]] || sed -i 1d "$1"; printf "%s" "$entry"' _ "$out/queue"
}

worker() {
  local core=$1 entry start status
  loops=()
  # Stopped early, a worker stops its loops with it.
  trap 'kill "${loops[@]}" 2>/dev/null; exit 1' TERM INT
  while entry=$(next) && [[ -n $entry ]]; do
    loops=()
    for _ in 1 2 3 4; do
      taskset -c "$core" sh -c 'while :; do :; done' &
      loops+=($!)
    done
    start=$SECONDS
    status=passed
    (cd "$build" && taskset -c "$core" ctest -R "^${entry}\$" --output-on-failure) >"$out/$entry.log" 2>&1 || status=FAILED
    kill "${loops[@]}" 2>/dev/null || true
    wait "${loops[@]}" 2>/dev/null || true
    printf '%-6s %5d s  %s (core %s)\n' "$status" $((SECONDS - start)) "$entry" "$core" | tee -a "$out/results"
  done
}

trap 'kill $(jobs -p) 2>/dev/null || true' TERM INT
IFS=, read -ra list <<<"$cores"
for core in "${list[@]}"; do
  worker "$core" &
done
wait
! grep -q '^FAILED' "$out/results"

#!/usr/bin/env bash
# Runs the whole suite of a build folder as from a user whose own environment is hostile to it: a long,
# private TMPDIR and XDG_RUNTIME_DIR, and a file-dialog history naming a folder of 200 characters. The
# tests must give the same verdict as anywhere else and leave that user's home as they found it (listed
# before and after, compared).
#   hostile-environment-suite.sh BUILD_FOLDER [CTEST ARGUMENTS...]
set -euo pipefail
build=$(cd "$1" && pwd)
shift
root=$(mktemp -d /tmp/hostile.XXXXXX)
long=$root/$(printf 'a%.0s' {1..60})/$(printf 'b%.0s' {1..60})
export HOME=$root/home
mkdir -p "$HOME/.config" "$long/tmp" "$long/run"
chmod 0700 "$long/tmp" "$long/run"
export TMPDIR=$long/tmp XDG_RUNTIME_DIR=$long/run
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME
history=$root/$(printf 'c%.0s' {1..100})/$(printf 'd%.0s' {1..98})
mkdir -p "$history"
printf '[FileDialog]\nhistory=%s\nlastVisited=file://%s\n' "$history" "$history" > "$HOME/.config/QtProject.conf"
listing() { (cd "$HOME" && find . -printf '%p %s %T@\n' | sort); }
listing > "$root/before.txt"
echo "TMPDIR ${#TMPDIR} bytes, XDG_RUNTIME_DIR ${#XDG_RUNTIME_DIR} bytes, dialog folder ${#history} bytes"
status=0
(cd "$build" && dbus-run-session -- ctest --output-on-failure "$@") || status=$?
listing > "$root/after.txt"
echo "The home before:"; cat "$root/before.txt"
if diff -u "$root/before.txt" "$root/after.txt"; then echo "The home is as it was."; else status=1; fi
exit "$status"

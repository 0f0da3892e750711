#!/usr/bin/env bash
# Runs a test program in a home of its own: HOME, the XDG base and runtime folders and TMPDIR all below a
# fresh folder, removed when the program ends. So no test reads or writes the user's own files (Qt's
# file-dialog history among them), and none depends on the folders of the environment it was started from.
# The folder is short, since the local sockets made in the runtime folder have a short limit to their
# path, and it lies in /tmp, open for every user to pass: the cases that act as an ordinary user reach the
# files the test made for them through it.
#   run-in-test-home.sh PROGRAM [ARGUMENTS...]
# PROGRAM may be one that starts the test program, a debugger for one:
#   tools/run-in-test-home.sh gdb --args build/bin/tst_x
set -euo pipefail
# Whatever the caller's mask, what the test makes is readable by the ordinary user it may act as.
umask 022

root=$(mktemp -d /tmp/zyx.XXXXXX)
# The tests leave read-only folders and the mount points of small file systems behind them.
trap 'chmod -R u+rwX "$root" 2>/dev/null || true; rm -rf --one-file-system "$root"' EXIT
chmod 0755 "$root"

# The test programs start themselves again through this script unless they are in a home it made
# (tools/testHome): one named by ZYX_TEST_HOME, directly in /tmp, the user's, holding this mark with the
# token ZYX_TEST_HOME_TOKEN repeats, and holding HOME and the other folders below. A name alone, or a
# folder of the user's own, is no such home.
token=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
printf '%s\n' "$token" >"$root/.zyx-test-home"
export ZYX_TEST_HOME=$root ZYX_TEST_HOME_TOKEN=$token HOME=$root/home
export ZOX2_HOME=$HOME
export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share
export XDG_STATE_HOME=$HOME/.local/state XDG_RUNTIME_DIR=$root/run TMPDIR=$root/tmp
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$TMPDIR"
# The runtime folder belongs to the user alone, as the session's own does.
mkdir -m 0700 "$XDG_RUNTIME_DIR"

# Qt's own form of a message, whatever the caller's: a broken check in a program the test starts is known
# by its line, "zyx.assert: ASSERT in <file> <line>" (cmake/ZyxTesting.cmake), and a form of the caller's
# could leave the category out and let it pass.
export QT_MESSAGE_PATTERN='%{if-category}%{category}: %{endif}%{message}'

"$@"

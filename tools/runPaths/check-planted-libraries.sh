#!/usr/bin/env bash
# Each program under the given folders, started from a working folder that holds a library of every name
# the programs load (links to the real ones), must still load each from where it loads it elsewhere: a
# program that took one from the working folder would run whatever a user finds planted beside a picture.
# The loader only resolves the libraries (LD_TRACE_LOADED_OBJECTS): no program runs. Names every library
# so taken and exits 1; exits 0 when there is none.
set -euo pipefail
if [ $# -eq 0 ]; then
  echo "usage: $0 FOLDER..." >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/empty" "$work/planted"
# "name path" of each library the program loads, as the loader resolves them from the current folder;
# one it takes from there it names by the bare file name, without "=> path".
resolved() {
  { LD_TRACE_LOADED_OBJECTS=1 "$1" 2>/dev/null || true; } |
    sed -n -e 's/^[[:space:]]*\([^ ]*\) => \([^ ]*\) .*/\1 \2/p' -e 's/^[[:space:]]*\([^ /]*\) (0x.*/\1 (the working folder)/p'
}
programs=()
while IFS= read -r -d '' program; do
  [ "$(head -c 4 "$program" 2>/dev/null | od -An -c | tr -d ' ')" = '177ELF' ] || continue
  readelf -l "$program" 2>/dev/null | grep -q 'INTERP' || continue
  programs+=("$program")
done < <(find "$@" -type f -perm -u+x -not -path '*/CMakeFiles/*' -print0)
if [ ${#programs[@]} -eq 0 ]; then
  echo "No program under $*" >&2
  exit 1
fi
for program in "${programs[@]}"; do
  (cd "$work/empty" && resolved "$program") | sed "s|^|$program |" >> "$work/before"
done
# One library of each name in the working folder.
awk '$3 ~ /^\// {print $2, $3}' "$work/before" | sort -u | while read -r name path; do
  ln -sf "$path" "$work/planted/$name"
done
for program in "${programs[@]}"; do
  (cd "$work/planted" && resolved "$program") | sed "s|^|$program |" >> "$work/after"
done
if ! awk 'NR == FNR {was[$1 " " $2] = $3; next}
    ($1 " " $2) in was && was[$1 " " $2] != $3 {
      printf "%s: takes %s from the working folder (elsewhere %s)\n", $1, $2, was[$1 " " $2]; taken++
    } END {exit taken > 0}' "$work/before" "$work/after" >&2; then
  echo "Programs that take a library from the working folder: see above" >&2
  exit 1
fi
echo "${#programs[@]} programs: none takes a library from the working folder"

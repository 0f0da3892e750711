#!/usr/bin/env bash
# Every program and shared library under the given folders (a build tree, or an installed tree) must find
# its libraries only where it means to: a run path entry that is empty (the loader reads it as the
# current folder, e.g. the trailing ':' of "<build>/lib:") or relative other than from the binary's own
# folder ($ORIGIN) would load a library of that name from whatever folder the program starts in. Names
# every such binary with its run path and exits 1; exits 0 when there is none.
set -euo pipefail
if [ $# -eq 0 ]; then
  echo "usage: $0 FOLDER..." >&2
  exit 2
fi
checked=0
failed=0
while IFS= read -r -d '' file; do
  # ELF files alone: a script or a data file has no run path.
  [ "$(head -c 4 "$file" 2>/dev/null | od -An -c | tr -d ' ')" = '177ELF' ] || continue
  dynamic=$(readelf -d "$file" 2>/dev/null) || continue
  checked=$((checked + 1))
  while read -r tag value; do
    bad=""
    IFS=':' read -r -a entries <<< "$value:"
    # The loader splits at every ':': the read above drops one trailing empty field, given back by the
    # ':' appended, so that "a:" yields "a" and "".
    for entry in "${entries[@]}"; do
      case "$entry" in
        '') bad="an empty entry (the current folder)" ;;
        /*) ;;
        '$ORIGIN' | '$ORIGIN/'* | '${ORIGIN}' | '${ORIGIN}/'*) ;;
        *) bad="the relative entry \"$entry\"" ;;
      esac
      [ -z "$bad" ] || break
    done
    if [ -n "$bad" ]; then
      echo "$file: $tag [$value] has $bad" >&2
      failed=$((failed + 1))
    fi
  done < <(sed -n 's/.*(\(RPATH\|RUNPATH\)) *Library r[a-z]*path: \[\(.*\)\]$/\1 \2/p' <<< "$dynamic")
done < <(find "$@" -type f \( -perm -u+x -o -name '*.so' -o -name '*.so.*' \) -not -path '*/CMakeFiles/*' -print0)
if [ "$checked" -eq 0 ]; then
  echo "No program or shared library under $*" >&2
  exit 1
fi
if [ "$failed" -ne 0 ]; then
  echo "$failed of $checked binaries have a run path that reaches the current folder or a relative one" >&2
  exit 1
fi
echo "$checked binaries: no run path entry is empty or relative other than from \$ORIGIN"

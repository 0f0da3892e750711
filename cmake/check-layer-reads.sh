#!/usr/bin/env bash
# Run at build time once a layer's objects are built: every file the compiler read for them (its own
# dependency output, as Ninja keeps it), resolved to its real path, must lie in no folder of a layer above.
# Whatever brought the file in (an include folder, an option, a path, a link in the layer's folder, a
# precompiled header) the compiler read it, and a file read the wrong way fails the build, naming the
# object, the file and both layers.
#   check-layer-reads.sh NINJA BINARY_DIR SOURCE_DIR LAYER OBJECTS LAYERS STAMP
# OBJECTS lists the layer's objects, one a line; LAYERS gives every layer's folders from the bottom up, a
# line "layer<TAB>folder" each; STAMP is touched once all passed.
set -euo pipefail
ninja=$1 binary=$2 source=$3 layer=$4 objects=$5 layers=$6 stamp=$7

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Ninja's record as it stands, read from a copy: the build that runs this check still appends to it, and
# Ninja cuts a record it finds half written from the file it reads.
if ! cp "$binary/.ninja_deps" "$work/.ninja_deps"; then
  echo "The layer check found no record of what the compiler read for the layer $layer ($binary/.ninja_deps)." >&2
  exit 1
fi
: >"$work/build.ninja"
mapfile -t paths <"$objects"
names=()
for path in "${paths[@]}"; do
  [[ -n $path ]] && names+=("${path#"$binary"/}")
done
if ((${#names[@]} == 0)); then
  touch "$stamp"
  exit 0
fi
if ! "$ninja" -C "$work" -n -t deps "${names[@]}" >"$work/deps" 2>"$work/error"; then
  echo "The layer check found no record of what the compiler read for the layer $layer:" >&2
  cat "$work/error" >&2
  exit 1
fi

# "object<TAB>file" for every file an object read; an object with no record fails, since a check that
# cannot see what was read would pass a wrong one.
awk -v layer="$layer" '
  /^[^ ].*: deps not found$/ { sub(/: deps not found$/, ""); print "The layer check found no record of what the compiler read for " $0 " of the layer " layer "." > "/dev/stderr"; missing = 1; next }
  /^[^ ].*: #deps / { object = $0; sub(/: #deps .*$/, "", object); next }
  /^    / { file = substr($0, 5); print object "\t" file }
  END { exit missing }
' "$work/deps" >"$work/reads"

# Each file read once, by its real path (a relative one stands from the build folder).
cut -f2 "$work/reads" | sort -u >"$work/files"
(cd "$binary" && xargs -d '\n' -r realpath -m -- <"$work/files") >"$work/real"
paste "$work/files" "$work/real" >"$work/resolved"

# The layers' folders by their real paths, in the order given.
while IFS=$'\t' read -r owner folder; do
  printf '%s\t%s\n' "$owner" "$(realpath -m -- "$folder")"
done <"$layers" >"$work/folders"

# A file belongs to the layer whose folder holds it most closely (a folder may lie inside another's).
awk -F '\t' -v layer="$layer" -v source="$source/" -v binary="$binary/" '
  function shown(path) {
    if (index(path, binary) == 1) return substr(path, length(binary) + 1)
    if (index(path, source) == 1) return substr(path, length(source) + 1)
    return path
  }
  FILENAME == ARGV[1] {
    if (!($1 in rank)) { rank[$1] = ++ranks }
    folders[++count] = $2; owners[count] = $1
    next
  }
  FILENAME == ARGV[2] { real[$1] = $2; next }
  {
    object = $1; file = $2; path = real[file]; best = 0; length_best = -1
    for (i = 1; i <= count; ++i) {
      f = folders[i]
      if ((path == f || index(path, f "/") == 1) && length(f) > length_best) { best = i; length_best = length(f) }
    }
    if (!best || rank[owners[best]] <= rank[layer]) next
    how = (shown(file) == shown(path)) ? "" : " (as " shown(file) ")"
    printf "The object %s of the layer %s read %s%s, a file of the layer %s above it.\n", object, layer, shown(path), how, owners[best]
    found = 1
  }
  END { exit found }
' "$work/folders" "$work/resolved" "$work/reads" >"$work/found" || {
  cat "$work/found" >&2
  echo "Each layer may use only the layers below it (see ZYX_LAYERS)." >&2
  exit 1
}
touch "$stamp"

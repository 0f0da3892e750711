#!/usr/bin/env bash
# Runs one share of a QtTest program's cases, so that ctest runs a long program's shares side by side.
# A case is a test function, or one data row of a data-driven function; share INDEX of COUNT takes
# every COUNT-th case from the INDEX-th on (0-based), in the program's own order.
#   run-test-shard.sh INDEX COUNT PROGRAM [ARGUMENTS...]
set -euo pipefail
index=$1 count=$2 program=$3
shift 3

# The listing's error output stays the entry's: a listing that fails says why there (a message the program
# did not declare in its set-up fails it, named by the test rail).
status=0
listing=$("$program" -datatags) || status=$?
if ((status != 0)); then
  echo "$program could not list its cases (exit status $status): its error output above says why" >&2
  exit 1
fi

cases=()
i=0
while IFS= read -r line; do
  [[ -n $line ]] || continue
  # "Class function" or "Class function data tag"; a tag may hold spaces and colons.
  rest=${line#* }
  function=${rest%% *}
  tag=""
  [[ $rest == *" "* ]] && tag=${rest#* }
  if (( i % count == index )); then
    cases+=("$function${tag:+:$tag}")
  fi
  i=$((i + 1))
done <<<"$listing"

if (( ${#cases[@]} == 0 )); then
  echo "share $index of $count holds no case of $program"
  exit 0
fi
exec "$program" "$@" "${cases[@]}"

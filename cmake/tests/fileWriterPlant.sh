#!/bin/bash
# Plants one line of code in a small tree beside a named exception (a log appended in src/log.cpp) and
# runs the scan of the ways of writing a file on it; "stale" plants the exception's file without it.
scan=$1
code=$2
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/cmake" "$tree/src"
echo 'src/log.cpp|std::ofstream log|the log is appended line by line' >"$tree/cmake/file-writers-allowed.txt"
if [[ "$code" == stale ]]; then
  echo 'int logged = 0;' >"$tree/src/log.cpp"
else
  echo 'std::ofstream log(path, std::ios::app);' >"$tree/src/log.cpp"
  printf '%s\n' "$code" >"$tree/src/plant.cpp"
fi
bash "$scan" "$tree"
echo "status $?"

#!/bin/bash
# Every file the program writes goes through its one writer (Zyx::WholeFile, platform/wholeFile, and
# the Qt side of it, utilsDll/wholeFile.h). This scan reads the program's sources (the tests, the tools,
# the benchmarks and the build's own scripts aside) and fails on any other way of opening a file for
# writing, Qt's, C++'s or the system's, that file-writers-allowed.txt does not name with its reason; a
# named exception that no longer matches fails too, so the list stays short and true.
#
#   check-file-writers.sh SOURCE_DIR                 the check
#   check-file-writers.sh SOURCE_DIR --writers FILE  also writes FILE: the places that write through the
#                                                    one writer, one row each, for the fault table
set -u
source_dir=$(cd "$1" && pwd)
allowed="$source_dir/cmake/file-writers-allowed.txt"

# Each way of writing a file, as a Perl regular expression on one line of code.
forbidden=(
  'Qt file opened to write|(QIODevice|QFile|QFileDevice)::(WriteOnly|ReadWrite|Append|Truncate|NewOnly)'
  'Qt file classes that write|\b(QSaveFile|QTemporaryFile|QLockFile|QImageWriter|QTextDocumentWriter|QPdfWriter)\b'
  'Qt settings on a file|\bnew QSettings\b|\bQSettings\s*\(|\bQSettings\s+\w+\s*\('
  'Qt copies and links|\bQFile::(copy|link)\s*\(|\b\w+\.(copy|link)\s*\(\s*\w*([Pp]ath|[Nn]ame)\b'
  'a picture saved by Qt or OpenCV|\b(QImage|QPixmap)\b.*\.save\s*\(|\bimwrite\s*\('
  'C++ streams that write|\b(std::)?(ofstream|fstream|wofstream|wfstream|filebuf|basic_filebuf)\b'
  'C files opened to write|\b(fopen|fopen64|freopen|fdopen|popen)\s*\([^;]*"[^"]*[wa+][^"]*"\s*\)'
  'POSIX opens that write|\b(O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND|O_TMPFILE)\b'
  'POSIX files made|\b(creat|mkstemp|mkstemps|mkostemp|mkostemps|memfd_create|tmpfile|linkat|truncate|copy_file_range|sendfile)\s*\('
  'libraries that write files|\bTIFF(Fd)?Open\w*\s*\([^;]*"[wa][^"]*"|\b(sqlite3_open\w*|JlCompress::compress\w*)\s*\(|QuaZip::md(Create|Append|Add)|\.writeMetadata\s*\(\s*\)|Exiv2::FileIo'
)

# The program's sources: C and C++ files outside the tests, tools, benchmarks and build folders.
mapfile -t files < <(cd "$source_dir" && find . \( -name .git -o -name 'build*' -o -name tests -o -name test \
  -o -path ./tools -o -path ./bench -o -path ./cmake \) -prune -o -type f \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.c' -o -name '*.cc' -o -name '*.hpp' -o -name '*.mm' \) -print \
  | sed 's|^\./||' | LC_ALL=C sort)

# The named exceptions: "path|text on the line|reason", a path of * for any file.
allowPath=()
allowText=()
allowUsed=()
while IFS= read -r line; do
  [[ -z "$line" || "$line" == \#* ]] && continue
  IFS='|' read -r path text reason <<<"$line"
  if [[ -z "${reason// /}" ]]; then
    echo "file-writers-allowed.txt: an exception without its reason: $line"
    exit 1
  fi
  allowPath+=("$path")
  allowText+=("$text")
  allowUsed+=(0)
done <"$allowed"

failed=0
hits=0
for entry in "${forbidden[@]}"; do
  kind=${entry%%|*}
  pattern=${entry#*|}
  while IFS= read -r hit; do
    [[ -z "$hit" ]] && continue
    file=${hit%%:*}
    file=${file#"$source_dir/"}
    rest=${hit#*:}
    number=${rest%%:*}
    code=${rest#*:}
    # Includes and comments are no writes.
    trimmed=${code#"${code%%[![:space:]]*}"}
    [[ "$trimmed" == \#include* || "$trimmed" == //* || "$trimmed" == \** ]] && continue
    hits=$((hits + 1))
    matched=0
    for i in "${!allowPath[@]}"; do
      if [[ ("${allowPath[$i]}" == "*" || "${allowPath[$i]}" == "$file") && "$code" == *"${allowText[$i]}"* ]]; then
        allowUsed[$i]=1
        matched=1
        break
      fi
    done
    if [[ $matched == 0 ]]; then
      echo "$file:$number: $kind outside the one writer (utilsDll/wholeFile.h, ZyxWholeFile/WholeFile.h): $trimmed"
      failed=1
    fi
  done < <(cd "$source_dir" && grep -HnP -- "$pattern" "${files[@]/#/$source_dir/}")
done

for i in "${!allowPath[@]}"; do
  if [[ ${allowUsed[$i]} == 0 ]]; then
    echo "file-writers-allowed.txt names an exception that matches nothing: ${allowPath[$i]}|${allowText[$i]}"
    failed=1
  fi
done

# The places that write through the one writer: its calls outside its own files.
writers=()
while IFS= read -r row; do
  file=${row%%:*}
  file=${file#"$source_dir/"}
  case "$file" in
    platform/wholeFile/* | RorezaVuzar/modules/utilsDll/src/wholeFile.cpp | RorezaVuzar/modules/utilsDll/src/ownFiles.cpp \
    | RorezaVuzar/modules/utilsDll/include/utilsDll/*) continue ;;
  esac
  writers+=("$file|${row#*:}")
done < <(grep -oHP '\b(writeWholeFile|writeAnswerFile|saveOwnFile|copyToFreeName|WriteWholeFile|WholeFile(?=\s+\w+\s*;))\b' \
  "${files[@]/#/$source_dir/}" | LC_ALL=C sort -u)

if [[ $# -ge 3 && "$2" == --writers ]]; then
  mkdir -p "$(dirname "$3")"
  {
    echo "// Written by cmake/check-file-writers.sh from the sources: each place that writes through the one"
    echo "// writer, as its file and the writer's call there."
    echo "#pragma once"
    echo "struct FoundWriter { const char* file; const char* call; };"
    echo "static const FoundWriter kFoundWriters[] = {"
    for row in "${writers[@]}"; do
      echo "    {\"${row%%|*}\", \"${row#*|}\"},"
    done
    echo "};"
  } >"$3.new"
  if cmp -s "$3.new" "$3"; then rm "$3.new"; else mv "$3.new" "$3"; fi
fi

echo "Scanned ${#files[@]} source files: $hits ways of writing a file, ${#allowPath[@]} named exceptions, ${#writers[@]} places writing through the one writer"
if [[ $failed == 0 ]]; then
  for row in "${writers[@]}"; do echo "  writer: ${row%%|*} (${row#*|})"; done
fi
exit $failed

#!/usr/bin/env bash
# Checks every tracked C++ file of src, app, tools, tests and bench against .clang-format without
# changing it. Prints the files that differ and exits 1 if there is any; scripts/format.sh fixes them.
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format}
command -v "$clang_format" >/dev/null || { echo "check-format: $clang_format not found (scripts/install-deps.sh)"; exit 1; }
list_files() {
  git ls-files -z -- 'src/*.cpp' 'src/*.h' 'app/*.cpp' 'app/*.h' 'tools/*.cpp' 'tools/*.h' \
    'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h'
}
count=$(list_files | tr -cd '\0' | wc -c)
# A file that fails the check (or that clang-format cannot read) is printed by name.
offending=$(list_files | xargs -0 -r -n 1 -P "$(nproc 2>/dev/null || echo 2)" \
  sh -c '"$0" --dry-run --Werror "$1" >/dev/null 2>&1 || echo "$1"' "$clang_format" | sort)
if [ -n "$offending" ]; then
  echo "not formatted (scripts/format.sh formats them):"
  echo "$offending" | sed 's/^/  /'
  exit 1
fi
echo "format check: $count files formatted"

#!/usr/bin/env bash
# Formats every tracked C++ file of src, app, tools, tests and bench in place with .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format}
git ls-files -z -- 'src/*.cpp' 'src/*.h' 'app/*.cpp' 'app/*.h' 'tools/*.cpp' 'tools/*.h' \
  'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' |
  xargs -0 -r -n 16 -P "$(nproc 2>/dev/null || echo 2)" "$clang_format" -i

#!/usr/bin/env bash
# Fails when a C++ file of the service, the host, the benchmarks or the fuzz targets departs from .clang-format.
# `--fix` rewrites them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -co --exclude-standard 'server/*.cpp' 'server/*.hpp' 'host/*.cpp' \
  'host/*.hpp' 'bench/*.cpp' 'bench/*.hpp' 'fuzz/*.cpp')
if [[ "${1:-}" == "--fix" ]]; then
  clang-format -i "${files[@]}"
else
  clang-format --dry-run --Werror "${files[@]}"
fi

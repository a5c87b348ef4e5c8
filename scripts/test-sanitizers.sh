#!/usr/bin/env bash
# Builds the service and the host with their tests under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize/ and runs their CTest suite there. Extra
# arguments go to ctest (e.g. -R server_tasks to run a part).
set -euo pipefail
cd "$(dirname "$0")/.."

export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
if [ ! -f build-sanitize/build.ninja ]; then
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRISKLANE_SANITIZE=ON
fi
cmake --build build-sanitize --parallel "${SANITIZE_BUILD_JOBS:-$(nproc)}"

# Leaks are reported too; a sanitizer report fails the test that caused it. The window tests
# under Xvfb are left out: the toolkit's own libraries are not instrumented and keep caches for
# the life of the process, which the leak checker would report as ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir build-sanitize --output-on-failure --parallel "$(nproc)" --timeout 1200 \
  -E 'under_xvfb' "$@"

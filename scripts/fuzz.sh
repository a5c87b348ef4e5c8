#!/usr/bin/env bash
# Runs one fuzz target under libFuzzer for a while (default 60 s):
#   scripts/fuzz.sh <target> [seconds]      targets: the folders of fuzz/ with a corpus
# Builds the clang fuzzing build in build-fuzz/ first (only the fuzz binaries). New inputs that
# reach new code go to build-fuzz/corpus/<target>/, beside the seeds in fuzz/<target>/corpus;
# a crash is written to build-fuzz/findings/<target>/ and ends the run with a failure.
set -euo pipefail
cd "$(dirname "$0")/.."

target="${1:-}"
seconds="${2:-60}"
if [ -z "$target" ] || [ ! -d "fuzz/$target/corpus" ]; then
  echo "usage: $0 <target> [seconds]; targets:" $(cd fuzz && ls -d */ | tr -d /) >&2
  exit 2
fi

export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
if [ ! -f build-fuzz/build.ninja ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRISKLANE_FUZZ=ON
fi
cmake --build build-fuzz --target "fuzz_$target" --parallel "${FUZZ_BUILD_JOBS:-2}"

mkdir -p "build-fuzz/corpus/$target" "build-fuzz/findings/$target"
exec "build-fuzz/fuzz/fuzz_$target" "build-fuzz/corpus/$target" "fuzz/$target/corpus" \
  -max_total_time="$seconds" -max_len="${FUZZ_MAX_LEN:-8192}" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="build-fuzz/findings/$target/" -print_final_stats=1

#!/usr/bin/env bash
# Configures and builds the host and the service (and their tests) into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
# ccache keeps its own cache under the home folder, shared by every clone on this machine;
# paths are taken relative to the clone so that a fresh clone elsewhere still hits it.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "$@"
fi
cmake --build build --parallel "$(nproc)"

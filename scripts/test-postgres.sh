#!/usr/bin/env bash
# Runs the service's test suite a second time with PostgreSQL as its storage: a throw-away
# cluster (Debian's pg_virtualenv, removed when the run ends), a fresh schema per test.
# Needs the native build (build/). Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."

# The cluster holds nothing worth keeping: it skips the work that makes data survive a crash.
exec pg_virtualenv -t -o fsync=off -o synchronous_commit=off -o full_page_writes=off \
  -o max_connections=200 \
  env BRISKLANE_TEST_DATABASE=postgresql:// \
  ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 600 \
  -R '^(server_|rooms_)' -E '^server_reconnect_soak$' "$@"

#!/usr/bin/env bash
# Runs every test: client lint, types and unit tests; the native build and its CTest
# suite (service, host, the host under Xvfb); the browser tests against the real service.
set -euo pipefail
cd "$(dirname "$0")/.."

step() { printf '\n== %s\n' "$*"; }

step "system packages"
./scripts/setup-system.sh
step "npm packages"
./scripts/setup-node.sh

step "lint, formatting and types"
npx eslint . --max-warnings=0
npm run --silent format:check
./scripts/check-cpp-format.sh
npx tsc --noEmit -p tsconfig.json

step "client unit tests"
npx vitest run --reporter=dot --silent=passed-only

step "client build"
./scripts/build-client.sh

step "native build"
./scripts/build-native.sh

step "native tests"
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 600

if [ "${BRISKLANE_TEST_POSTGRES:-0}" = 1 ]; then
  step "service tests on PostgreSQL"
  ./scripts/test-postgres.sh
fi

step "browser tests"
npx vitest run --config e2e/vitest.config.ts --reporter=dot --silent=passed-only

step "browser tests with live media (in a loopback-only network namespace)"
./scripts/in-loopback-netns.sh npx vitest run --config e2e/vitest.media.config.ts --reporter=dot --silent=passed-only

echo
echo "All tests passed."

import { defineConfig } from 'vitest/config';

// Browser tests: a real Chromium (playwright-core) against the built client served by
// the real service binary on loopback. Files run one at a time: each starts its own
// service and browser, and the machine has few cores.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['e2e/**/*.e2e.ts'],
    fileParallelism: false,
    testTimeout: 60_000,
    hookTimeout: 60_000,
    passWithNoTests: true,
  },
});

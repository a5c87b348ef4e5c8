import { defineConfig } from 'vitest/config';

// Run on demand, after ./scripts/build-client.sh and the native build:
//   npx vitest run --config bench/tasks/vitest.config.ts
export default defineConfig({
  test: {
    environment: 'node',
    include: ['bench/tasks/**/*.run.ts'],
    testTimeout: 1_800_000,
    hookTimeout: 120_000,
  },
});

import { defineConfig } from 'vitest/config';

// Run on demand, after ./scripts/build-client.sh and the native build:
//   npx vitest run --config bench/docs/vitest.config.ts
export default defineConfig({
  test: {
    environment: 'node',
    include: ['bench/docs/**/*.run.ts'],
    testTimeout: 900_000,
    hookTimeout: 120_000,
  },
});

import { defineConfig } from 'vitest/config';

// Run on demand, after ./scripts/build-client.sh and the native build:
//   npx vitest run --config bench/ai/vitest.config.ts
export default defineConfig({
  test: {
    environment: 'node',
    include: ['bench/ai/**/*.run.ts'],
    testTimeout: 600_000,
    hookTimeout: 120_000,
  },
});

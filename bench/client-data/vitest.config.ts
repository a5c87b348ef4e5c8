import { defineConfig } from 'vitest/config';
import { fileURLToPath, URL } from 'node:url';

// Run on demand: npx vitest bench --run --config bench/client-data/vitest.config.ts
export default defineConfig({
  resolve: {
    alias: { '@': fileURLToPath(new URL('../../src', import.meta.url)) },
  },
  test: {
    environment: 'node',
    benchmark: { include: ['bench/client-data/**/*.bench.ts'] },
  },
});

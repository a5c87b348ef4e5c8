import { defineConfig } from 'vitest/config';

// Browser tests with live media: Janus, the service and Chromium run inside a network namespace
// that holds loopback addresses only (scripts/in-loopback-netns.sh), so calls never touch the
// machine's real interfaces. Kept apart from the other browser tests, which run outside it.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['e2e/**/*.media.ts'],
    fileParallelism: false,
    // Three pages each encoding and decoding live video share the machine's cores: the one
    // test walks a whole call and takes minutes on a busy 2-core machine.
    testTimeout: 360_000,
    hookTimeout: 90_000,
  },
});

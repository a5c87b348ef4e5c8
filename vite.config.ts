import { existsSync } from 'node:fs';
import { defineConfig, loadEnv, type Plugin } from 'vite';
import react from '@vitejs/plugin-react';
import { emojiDataFile } from './vite-plugins/emoji-data';
import { offlineWorker } from './vite-plugins/offline-worker';
import { fileURLToPath, URL } from 'node:url';

const ENV_PREFIXES = ['APP_', 'CDN', 'FIREBASE_', 'GTM_'];
const PUBLIC_DIR = 'static';
// The offline worker and the push worker, in the order register-sw.js registers them.
const SERVICE_WORKERS = ['sw.js', 'firebase-messaging-sw.js'];

/**
 * The workers this build ships; register-sw.js asks for no other, so none answers 404. The
 * offline worker is written by the build itself (vite-plugins/offline-worker.ts); the
 * development server has none, so that it never answers from an old precache.
 */
function shippedServiceWorkers(publicDir: string, building: boolean): string[] {
  return SERVICE_WORKERS.filter((name) => (name === 'sw.js' ? building : existsSync(`${publicDir}/${name}`)));
}

// Optional page-shell settings: an unset one becomes empty, which leaves its script inert.
function pageShellSettings(env: Record<string, string>, building: boolean): Plugin {
  return {
    name: 'brisklane-page-shell-settings',
    transformIndexHtml: {
      order: 'pre',
      handler: (html) =>
        html
          .replaceAll('%APP_REDITUS_CUSTOMER_ID%', env.APP_REDITUS_CUSTOMER_ID ?? '')
          .replaceAll('%APP_SERVICE_WORKERS%', shippedServiceWorkers(PUBLIC_DIR, building).join(' ')),
    },
  };
}

// Build-time settings are read from the environment; unset addresses fall back to the
// page's own origin at run time (see src/utils/startup/config).
export default defineConfig(({ mode, command }) => {
  const env = loadEnv(mode, process.cwd(), ENV_PREFIXES);
  return {
    plugins: [react(), pageShellSettings(env, command === 'build'), emojiDataFile(), offlineWorker()],
    publicDir: PUBLIC_DIR,
    envPrefix: ENV_PREFIXES,
    resolve: {
      alias: { '@': fileURLToPath(new URL('./src', import.meta.url)) },
    },
    build: {
      outDir: 'dist',
      emptyOutDir: true,
      sourcemap: true,
      // bench/client reads it to tell what each route loads.
      manifest: true,
    },
    server: { port: 5173 },
  };
});

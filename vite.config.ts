import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import { fileURLToPath, URL } from 'node:url';

// Build-time settings are read from the environment; unset addresses fall back to the
// page's own origin at run time (see src/utils/startup/config).
export default defineConfig({
  plugins: [react()],
  publicDir: 'static',
  envPrefix: ['APP_', 'CDN', 'FIREBASE_', 'GTM_'],
  resolve: {
    alias: { '@': fileURLToPath(new URL('./src', import.meta.url)) },
  },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    sourcemap: true,
  },
  server: { port: 5173 },
});

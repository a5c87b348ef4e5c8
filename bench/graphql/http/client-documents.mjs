// Writes the client's own operation documents, printed as the client sends them, into a
// folder as <name>.graphql, so the benchmark loads exactly what the client asks for.
// Usage: node client-documents.mjs <out-dir>
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { print } from 'graphql';
import { createServer } from 'vite';

const documents = {
  login: 'LOGIN',
  get_user: 'GET_USER',
  get_projects: 'GET_PROJECTS',
  set_project: 'SET_PROJECT',
};

const [out] = process.argv.slice(2);
if (!out) throw new Error('usage: node client-documents.mjs <out-dir>');
const root = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
const vite = await createServer({
  root,
  configFile: false,
  logLevel: 'error',
  appType: 'custom',
  server: { middlewareMode: true, hmr: false, watch: null },
  optimizeDeps: { noDiscovery: true, include: [] },
});
try {
  const queries = await vite.ssrLoadModule('/src/js/queries/index.ts');
  mkdirSync(out, { recursive: true });
  for (const [file, name] of Object.entries(documents)) {
    if (!queries[name]) throw new Error(`the client has no ${name} document`);
    writeFileSync(join(out, `${file}.graphql`), `${print(queries[name])}\n`);
  }
} finally {
  await vite.close();
}

import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { killTree, trackChild } from './processes';

export const REPO_ROOT = resolve(fileURLToPath(new URL('../..', import.meta.url)));
/** The service under test; BRISKLANE_SERVER_BINARY points at a build made elsewhere. */
export const SERVER_BINARY = resolve(REPO_ROOT, process.env.BRISKLANE_SERVER_BINARY ?? 'build/server/brisklane-server');
export const CLIENT_DIR = join(REPO_ROOT, 'dist');

export interface RunningServer {
  /** Base address without a trailing slash, e.g. http://127.0.0.1:41234 */
  url: string;
  dataDir: string;
  /** Everything the service printed so far (for failure messages). */
  output(): string;
  stop(): Promise<void>;
}

export interface StartServerOptions {
  /** Extra command-line options, e.g. ['--demo']. */
  args?: string[];
  env?: Record<string, string>;
  /** How long to wait for the first answer. */
  timeoutMs?: number;
  /** A fixed port and data folder, e.g. to restart the service where it was; the folder is kept on stop. */
  port?: number;
  dataDir?: string;
}

export async function freePort(): Promise<number> {
  return new Promise((resolvePort, reject) => {
    const probe = createServer();
    probe.unref();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const address = probe.address();
      const port = typeof address === 'object' && address ? address.port : 0;
      probe.close(() => resolvePort(port));
    });
  });
}

async function waitUntilAnswering(url: string, child: ChildProcess, output: () => string, timeoutMs: number) {
  const deadline = Date.now() + timeoutMs;
  let exited: string | null = null;
  child.once('exit', (code, signal) => {
    exited = `exited with ${signal ?? `status ${code}`}`;
  });
  while (Date.now() < deadline) {
    if (exited) throw new Error(`brisklane-server ${exited} before answering.\n${output()}`);
    try {
      const response = await fetch(`${url}/`, { signal: AbortSignal.timeout(1000) });
      await response.arrayBuffer();
      if (response.ok) return;
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`brisklane-server did not answer at ${url} within ${timeoutMs} ms.\n${output()}`);
}

/**
 * Starts the real service on a free loopback port with a fresh data directory, serving
 * the built client from dist/. Resolves once it answers; `stop()` kills it by PID and
 * removes the data directory.
 */
export async function startServer(options: StartServerOptions = {}): Promise<RunningServer> {
  if (!existsSync(SERVER_BINARY)) {
    throw new Error(
      `The service binary ${SERVER_BINARY} does not exist. Build it first: ./scripts/build-native.sh ` +
        '(or cmake --build build --target brisklane-server).',
    );
  }
  if (!existsSync(join(CLIENT_DIR, 'index.html'))) {
    throw new Error(`The client is not built (${CLIENT_DIR}/index.html is missing). Run ./scripts/build-client.sh first.`);
  }
  const port = options.port ?? (await freePort());
  const dataDir = options.dataDir ?? (await mkdtemp(join(tmpdir(), 'brisklane-e2e-')));
  const url = `http://127.0.0.1:${port}`;
  const child = spawn(
    SERVER_BINARY,
    ['--listen', `127.0.0.1:${port}`, '--data-dir', dataDir, '--client-dir', CLIENT_DIR, ...(options.args ?? [])],
    { cwd: REPO_ROOT, env: { ...process.env, ...options.env }, stdio: ['ignore', 'pipe', 'pipe'] },
  );
  const untrack = trackChild(child);
  let log = '';
  const append = (chunk: Buffer) => {
    log = (log + chunk.toString()).slice(-20_000);
  };
  child.stdout?.on('data', append);
  child.stderr?.on('data', append);
  const output = () => log;

  const stop = async () => {
    await killTree(child);
    untrack();
    if (!options.dataDir) await rm(dataDir, { recursive: true, force: true });
  };

  try {
    await waitUntilAnswering(url, child, output, options.timeoutMs ?? 20_000);
  } catch (error) {
    await stop();
    throw error;
  }
  return { url, dataDir, output, stop };
}

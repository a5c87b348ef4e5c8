import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join, relative, sep } from 'node:path';
import type { Plugin } from 'vite';

export interface PrecacheEntry {
  url: string;
  revision: string;
}

// Source maps and the bundler's own manifest are for developers; the worker is not its own entry.
// The mobile apps' address claims are read by the platforms, never by the page.
const LEFT_OUT = [
  /^\.well-known\//,
  /^apple-app-site-association$/,
  /\.map$/,
  /\.(br|gz)$/,
  /^\.vite\//,
  /^sw\.js$/,
  /^sw-extensions\//,
];

function filesUnder(root: string, dir = root): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? filesUnder(root, path) : [relative(root, path).split(sep).join('/')];
  });
}

/** Every file of the build the page may need offline, each with the digest of its content. */
export function precacheManifest(outDir: string): PrecacheEntry[] {
  return filesUnder(outDir)
    .filter((file) => !LEFT_OUT.some((pattern) => pattern.test(file)))
    .sort()
    .map((file) => ({
      url: `/${file}`,
      revision: createHash('md5')
        .update(readFileSync(join(outDir, file)))
        .digest('hex'),
    }));
}

/** The scripts other workers add to the offline worker (files under static/sw-extensions/). */
export function workerExtensions(outDir: string): string[] {
  try {
    return readdirSync(join(outDir, 'sw-extensions'))
      .filter((name) => name.endsWith('.js'))
      .sort()
      .map((name) => `/sw-extensions/${name}`);
  } catch {
    return [];
  }
}

/**
 * Writes /sw.js into the build: the worker of static/offline-worker.js with the build's
 * precache manifest and the extension scripts spliced in.
 */
export function offlineWorker(template = 'vite-plugins/offline-worker.js'): Plugin {
  let outDir = 'dist';
  return {
    name: 'brisklane-offline-worker',
    apply: 'build',
    configResolved(config) {
      outDir = config.build.outDir;
    },
    closeBundle() {
      const source = readFileSync(template, 'utf8')
        .replace('self.__PRECACHE_MANIFEST', JSON.stringify(precacheManifest(outDir)))
        .replace('self.__WORKER_EXTENSIONS', JSON.stringify(workerExtensions(outDir)));
      writeFileSync(join(outDir, 'sw.js'), source);
    },
  };
}

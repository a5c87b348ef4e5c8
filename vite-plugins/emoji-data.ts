import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import type { Plugin } from 'vite';

const FILE_NAME = 'emojibase.json';

interface DataEntry {
  emoji: string;
  label: string;
  hexcode: string;
  tags?: string[];
}

/**
 * The English emoji data set trimmed to what the title-to-emoji search reads (emoji, label,
 * tags, shortcodes), in the data set's order, which breaks ties in that search.
 */
export function emojiIndex(): string {
  const require = createRequire(import.meta.url);
  const read = (path: string): unknown => JSON.parse(readFileSync(require.resolve(path), 'utf8'));
  const entries = read('emojibase-data/en/data.json') as DataEntry[];
  const shortcodes = read('emojibase-data/en/shortcodes/emojibase.json') as Record<string, string | string[]>;
  return JSON.stringify(
    entries.map(({ emoji, label, hexcode, tags }) => {
      const codes = shortcodes[hexcode];
      return { emoji, label, tags, shortcodes: codes === undefined ? undefined : [codes].flat() };
    }),
  );
}

/** Serves "/emojibase.json" with the client, in the build and from the development server. */
export function emojiDataFile(): Plugin {
  let source: string | undefined;
  const index = () => (source ??= emojiIndex());
  return {
    name: 'brisklane-emoji-data',
    configureServer(server) {
      server.middlewares.use(`/${FILE_NAME}`, (_request, response) => {
        response.setHeader('Content-Type', 'application/json');
        response.end(index());
      });
    },
    generateBundle() {
      this.emitFile({ type: 'asset', fileName: FILE_NAME, source: index() });
    },
  };
}

import { request as httpRequest } from 'node:http';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { CLIENT_DIR, sharedServiceAndBrowser } from './support';

// The built client as the service sends it: the build's compressed copies to a browser that
// takes them, the file's own bytes to a client that offers nothing.

const suite = sharedServiceAndBrowser();

interface RawAnswer {
  status: number;
  headers: Record<string, string | string[] | undefined>;
  body: Buffer;
}

/** One request with exactly the headers given (fetch would add and undo its own Accept-Encoding). */
function rawGet(path: string, headers: Record<string, string> = {}): Promise<RawAnswer> {
  return new Promise((resolve, reject) => {
    const req = httpRequest(`${suite.server.url}${path}`, { headers }, (res) => {
      const chunks: Buffer[] = [];
      res.on('data', (chunk: Buffer) => chunks.push(chunk));
      res.on('end', () => resolve({ status: res.statusCode ?? 0, headers: res.headers, body: Buffer.concat(chunks) }));
      res.on('error', reject);
    });
    req.on('error', reject);
    req.end();
  });
}

async function entryChunkPath(): Promise<string> {
  const shell = await readFile(join(CLIENT_DIR, 'index.html'), 'utf8');
  const match = /<script[^>]+src="(\/assets\/index-[^"]+\.js)"/.exec(shell);
  if (!match) throw new Error('index.html names no entry chunk');
  return match[1];
}

describe('the service as the client web server', () => {
  it('sends the entry chunk to Chromium as Brotli, cached for good, and the page still starts', async () => {
    const entry = await entryChunkPath();
    const page = await suite.chrome.newPage();
    const answer = page.waitForResponse((response) => new URL(response.url()).pathname === entry);
    await page.goto(`${suite.server.url}/signin`);
    const response = await answer;
    const headers = response.headers();
    expect(headers['content-encoding']).toBe('br');
    expect(headers['vary']).toBe('Accept-Encoding');
    expect(headers['cache-control']).toBe('public, max-age=31536000, immutable');
    const original = await readFile(join(CLIENT_DIR, entry));
    expect(Number(headers['content-length'])).toBeLessThan(original.length / 2);
    expect((await response.body()).equals(original)).toBe(true);
    await page.locator('[data-screen="signin"]').waitFor();
  });

  it('sends identity bytes to a client that offers no coding, ranges of them, and revalidates the shell', async () => {
    const entry = await entryChunkPath();
    const original = await readFile(join(CLIENT_DIR, entry));
    const plain = await rawGet(entry);
    expect(plain.status).toBe(200);
    expect(plain.headers['content-encoding']).toBeUndefined();
    expect(plain.body.equals(original)).toBe(true);

    const part = await rawGet(entry, { Range: 'bytes=0-99', 'Accept-Encoding': 'br' });
    expect(part.status).toBe(206);
    expect(part.headers['content-range']).toBe(`bytes 0-99/${original.length}`);
    expect(part.body.equals(original.subarray(0, 100))).toBe(true);

    const shell = await rawGet('/overview', { 'Accept-Encoding': 'gzip' });
    expect(shell.headers['cache-control']).toBe('no-cache');
    const etag = String(shell.headers['etag']);
    expect((await rawGet('/overview', { 'Accept-Encoding': 'gzip', 'If-None-Match': etag })).status).toBe(304);
  });

  it('serves the sound clips the client plays as audio', async () => {
    for (const clip of ['pingchat', 'notification', 'ringcall']) {
      const answer = await rawGet(`/sounds/${clip}.mp3`);
      expect([clip, answer.status, answer.headers['content-type']]).toEqual([clip, 200, 'audio/mpeg']);
      // An MPEG audio frame header: eleven set sync bits.
      expect(answer.body[0] === 0xff && (answer.body[1] & 0xe0) === 0xe0).toBe(true);
    }
  });

  it('serves the emoji data that gives a new document its emoji', async () => {
    const answer = await rawGet('/emojibase.json');
    expect([answer.status, answer.headers['content-type']]).toEqual([200, 'application/json']);
    expect(JSON.parse(answer.body.toString('utf8'))).toContainEqual(expect.objectContaining({ emoji: '🚀', label: 'rocket' }));
  });
});

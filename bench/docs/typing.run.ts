import { readFile, readdir } from 'node:fs/promises';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { CLIENT_DIR, gql, registeredAccount, sharedServiceAndBrowser, signIn } from '../../e2e/support';

// Typing latency in a document of 5,000 blocks, in the typist's page and in a second person's
// page, and the gzipped size of the editor's chunks. See README.md.

const BLOCKS = Number(process.env.BENCH_BLOCKS ?? 5000);
const KEYSTROKES = 200;
const suite = sharedServiceAndBrowser();

declare global {
  interface Window {
    __typing?: { keydowns: number[]; painted: number[]; seen: number[]; watch(text: string): void };
  }
}

const percentile = (values: number[], p: number) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
};

/** Installs the timers in a page: key-down times, and the frame after each editor change. */
async function instrument(page: Page) {
  await page.evaluate(() => {
    const now = () => performance.timeOrigin + performance.now();
    const editor = document.querySelector('.bn-editor') as HTMLElement;
    const state = { keydowns: [] as number[], painted: [] as number[], seen: [] as number[], watch: (_: string) => {} };
    editor.addEventListener('keydown', () => state.keydowns.push(now()), true);
    let expecting = false;
    new MutationObserver(() => {
      if (!expecting) return;
      expecting = false;
      requestAnimationFrame(() => state.painted.push(now()));
    }).observe(editor, { subtree: true, characterData: true, childList: true });
    editor.addEventListener('keydown', () => (expecting = true), true);
    // In the other page: the frame after the editor first shows the awaited text.
    state.watch = (text: string) => {
      const check = () => {
        if (editor.innerText.includes(text)) requestAnimationFrame(() => state.seen.push(now()));
        else requestAnimationFrame(check);
      };
      check();
    };
    window.__typing = state;
  });
}

it(`types ${KEYSTROKES} characters into a document of ${BLOCKS} blocks`, async () => {
  const annEmail = await registeredAccount(suite.server, { firstname: 'Ann' });
  const bobEmail = await registeredAccount(suite.server, { firstname: 'Bob' });
  const ann = await suite.chrome.newPage({ viewport: { width: 1600, height: 900 } });
  const bob = await suite.chrome.newPage({ viewport: { width: 1600, height: 900 } });
  await signIn(ann, suite.server, annEmail);
  await signIn(bob, suite.server, bobEmail);
  const { getUser } = await gql<{ getUser: { id: string } }>(bob, 'query { getUser { id } }');
  await gql(ann, 'mutation ($email: String) { addUserTeam(email: $email) { id } }', { email: bobEmail });
  const { setProject } = await gql<{ setProject: { id: string } }>(
    ann,
    'mutation ($u: [ID!]) { setProject(name: "Bench", users: $u) { id } }',
    {
      u: [getUser.id],
    },
  );
  const { setWorkspace } = await gql<{ setWorkspace: { id: string } }>(
    ann,
    'mutation ($p: ID) { setWorkspace(project: $p, title: "Long") { id } }',
    {
      p: setProject.id,
    },
  );
  const path = `${suite.server.url}/${setProject.id}/docs/d/${setWorkspace.id}`;

  // 5,000 blocks, pasted as HTML as a user would bring a long document in.
  await ann.goto(path);
  await ann.locator('.bn-editor').waitFor({ timeout: 30_000 });
  await ann.locator('.bn-editor').click();
  await ann.evaluate((count) => {
    const html = Array.from(
      { length: count },
      (_, i) => `<p>Paragraph ${i} of the long document, with a few words in it.</p>`,
    ).join('');
    const data = new DataTransfer();
    data.setData('text/html', html);
    data.setData('text/plain', '');
    document
      .querySelector('.bn-editor')!
      .dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, BLOCKS);
  await ann.waitForFunction((count) => document.querySelectorAll('.bn-block-content').length >= count, BLOCKS, {
    timeout: 120_000,
  });

  await bob.goto(path);
  await bob.waitForFunction((count) => document.querySelectorAll('.bn-block-content').length >= count, BLOCKS, {
    timeout: 120_000,
  });
  await instrument(ann);
  await instrument(bob);
  await ann.locator('.bn-block-content').first().click();
  await ann.keyboard.press('Home');

  const text = 'The quick brown fox jumps over the lazy dog. ';
  let typed = '';
  for (let i = 0; i < KEYSTROKES; i++) {
    const key = text[i % text.length];
    typed += key;
    const marker = typed.slice(-12);
    await bob.evaluate((t) => window.__typing!.watch(t), marker);
    await ann.keyboard.type(key);
    await bob.waitForFunction((n) => window.__typing!.seen.length >= n, i + 1, { timeout: 10_000 });
  }
  const a = await ann.evaluate(() => window.__typing!);
  const b = await bob.evaluate(() => window.__typing!);
  const local = a.painted.slice(0, KEYSTROKES).map((t, i) => t - a.keydowns[i]);
  const remote = b.seen.slice(0, KEYSTROKES).map((t, i) => t - a.keydowns[i]);
  const line = (name: string, values: number[]) =>
    `${name}: median ${percentile(values, 50).toFixed(1)} ms, p95 ${percentile(values, 95).toFixed(1)} ms (n=${values.length})`;
  console.log(line('key press → painted (typist)', local));
  console.log(line('key press → painted (other person)', remote));
  expect(local.length).toBe(KEYSTROKES);
});

it('keeps the editor out of the start-up chunk and reports its gzipped size', async () => {
  const html = await readFile(join(CLIENT_DIR, 'index.html'), 'utf8');
  const entry = /src="\/assets\/(index-[^"]+\.js)"/.exec(html)![1];
  const assets = join(CLIENT_DIR, 'assets');
  const files = await readdir(assets);
  const read = (name: string) => readFile(join(assets, name), 'utf8');
  const importsOf = async (name: string) =>
    [...(await read(name)).matchAll(/from\s*"\.\/([^"]+\.js)"|import\("\.\/([^"]+\.js)"\)/g)].map((m) => m[1]);
  const startup = new Set([entry, ...(await importsOf(entry)).filter(Boolean)]);
  // The document editor and the chat's compose editor each load on demand: each one's chunk and
  // what it imports statically, less what start-up already loaded.
  for (const [label, chunk] of [
    ['document editor', 'BlocknoteCollab'],
    ['compose editor', 'ComposeEditor'],
  ]) {
    const editor = files.find((name) => new RegExp(`^${chunk}-.*\\.js$`).test(name))!;
    const own = new Set<string>();
    const visit = async (name: string) => {
      if (own.has(name) || startup.has(name)) return;
      own.add(name);
      for (const next of await importsOf(name)) if (next) await visit(next);
    };
    await visit(editor);
    let total = 0;
    for (const name of [...own, ...files.filter((f) => new RegExp(`^(${chunk}|theme)-.*\\.css$`).test(f))]) {
      const size = gzipSync(await readFile(join(assets, name))).length;
      total += size;
      console.log(`${name}: ${(size / 1024).toFixed(1)} KB gzipped`);
    }
    console.log(`${label} chunks: ${(total / 1024).toFixed(1)} KB gzipped`);
    for (const name of own) expect(startup.has(name)).toBe(false);
  }
  console.log(`start-up chunk ${entry}: ${(gzipSync(await readFile(join(assets, entry))).length / 1024).toFixed(1)} KB gzipped`);
  expect((await read(entry)).includes('prosemirror')).toBe(false);
});

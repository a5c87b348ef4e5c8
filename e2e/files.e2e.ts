import { createHash, randomBytes } from 'node:crypto';
import { strFromU8, unzipSync } from 'fflate';
import { describe, expect, it } from 'vitest';
import type { Download, Page } from 'playwright-core';
import { gql, registeredAccount, sharedServiceAndBrowser, signIn as signInAt } from './support';

// Files against the real service: uploads through signed addresses with the widget's progress,
// downloads single and as ZIP, public sharing, the boundary between teams, and a story
// recorded from Chromium's fake camera.

const suite = sharedServiceAndBrowser({
  browserArgs: ['--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream'],
  // Request bodies of many megabytes must not pass through the driver.
  hermetic: 'proxy',
});

let counter = 0;
const sha256 = (data: Buffer) => createHash('sha256').update(data).digest('hex');

async function signedInPage(firstname: string): Promise<Page> {
  const email = await registeredAccount(suite.server, { firstname });
  const page = await suite.chrome.newPage({ acceptDownloads: true });
  await signInAt(page, suite.server, email);
  return page;
}

async function newSpace(page: Page): Promise<string> {
  const { setProject } = await gql<{ setProject: { id: string } }>(
    page,
    'mutation ($name: String!) { setProject(name: $name) { id } }',
    {
      name: `Files ${++counter}`,
    },
  );
  return setProject.id;
}

async function openFiles(page: Page, path: string) {
  await page.goto(`${suite.server.url}${path}`);
  await page.getByTestId('files-screen').waitFor({ timeout: 20_000 });
}

/** Every progress value the widget showed, recorded in the page as the DOM changes. */
async function watchProgress(page: Page) {
  await page.evaluate(() => {
    const seen: number[] = [];
    (window as unknown as { progressSeen: number[] }).progressSeen = seen;
    new MutationObserver(() => {
      for (const entry of document.querySelectorAll('[data-testid="upload-entry"]'))
        seen.push(Number((entry as HTMLElement).dataset.progress));
    }).observe(document.body, { subtree: true, childList: true, attributes: true, attributeFilter: ['data-progress'] });
  });
  return () => page.evaluate(() => (window as unknown as { progressSeen: number[] }).progressSeen);
}

const fileRow = (page: Page, name: string) => page.locator('[data-testid="file-item"]', { hasText: name });

async function fileIdOf(page: Page, name: string): Promise<string> {
  await fileRow(page, name).first().waitFor({ timeout: 20_000 });
  return (await fileRow(page, name).first().getAttribute('data-file-id')) ?? '';
}

async function chooseInMenu(page: Page, name: string, entry: string) {
  await fileRow(page, name).first().hover();
  await fileRow(page, name).first().getByTestId('item-menu-button').click();
  await page.getByRole('menuitem', { name: entry, exact: true }).click();
}

// The browser runs as a server: its downloads are read over the connection, not from its disk.
async function bytesOf(download: Download): Promise<Buffer> {
  const chunks: Buffer[] = [];
  for await (const chunk of await download.createReadStream()) chunks.push(chunk as Buffer);
  return Buffer.concat(chunks);
}

describe('files and folders', () => {
  it('uploads 20 MB with the widget reaching 100, and downloads the same bytes', async () => {
    const page = await signedInPage('Uma');
    const space = await newSpace(page);
    await openFiles(page, `/${space}/files`);
    const progress = await watchProgress(page);
    // Slowed so that the transfer reports progress on its way, as over a real network.
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false,
      latency: 0,
      downloadThroughput: -1,
      uploadThroughput: 20 * 1024 * 1024,
    });
    // Made in the page: handing 20 MB to a remote browser through the driver takes longer than the upload.
    const expectedHash = await page.evaluate(
      async (size) => {
        const bytes = new Uint8Array(size);
        for (let offset = 0; offset < size; offset += 65536) crypto.getRandomValues(bytes.subarray(offset, offset + 65536));
        const input = document.getElementById('multiple-file-upload') as HTMLInputElement;
        const transfer = new DataTransfer();
        transfer.items.add(new File([bytes], 'big.bin', { type: 'application/octet-stream' }));
        input.files = transfer.files;
        input.dispatchEvent(new Event('change', { bubbles: true }));
        const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
        return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
      },
      20 * 1024 * 1024,
    );
    await fileIdOf(page, 'big.bin');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false,
      latency: 0,
      downloadThroughput: -1,
      uploadThroughput: -1,
    });
    const seen = await progress();
    expect(Math.max(...seen)).toBe(100);
    expect(seen.some((value) => value > 1 && value < 100)).toBe(true);
    await expect.poll(() => page.getByTestId('upload-entry').count()).toBe(0);

    const downloaded = page.waitForEvent('download');
    await chooseInMenu(page, 'big.bin', 'Download');
    const download = await downloaded;
    expect(download.suggestedFilename()).toBe('big.bin');
    expect(sha256(await bytesOf(download))).toBe(expectedHash);
  });

  it('downloads a folder of three files as one ZIP, two of the same name kept apart', async () => {
    const page = await signedInPage('Zed');
    const space = await newSpace(page);
    const { setFolder } = await gql<{ setFolder: { id: string } }>(
      page,
      'mutation ($name: String!, $project: ID!) { setFolder(name: $name, project: $project, type: "files") { id } }',
      { name: 'Quarter', project: space },
    );
    await openFiles(page, `/${space}/files`);
    await page.locator(`[data-testid="folder-item"][data-folder-id="${setFolder.id}"]`).click();
    await page.waitForURL(`**/${space}/files/${setFolder.id}`);
    const files = [
      { name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('first notes\n'.repeat(1000)) },
      { name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('second notes') },
      { name: 'data.bin', mimeType: 'application/octet-stream', buffer: randomBytes(300_000) },
    ];
    await page.setInputFiles('#multiple-file-upload', files);
    await expect.poll(() => page.getByTestId('file-item').count(), { timeout: 20_000 }).toBe(3);

    await page.getByRole('checkbox', { name: 'Select all' }).check();
    await expect(page.getByTestId('bulk-actions').textContent()).resolves.toContain('3 selected');
    const downloaded = page.waitForEvent('download');
    await page.getByTestId('bulk-download').click();
    const download = await downloaded;
    expect(download.suggestedFilename()).toBe(`files-${new Date().toISOString().slice(0, 10)}.zip`);
    const entries = unzipSync(new Uint8Array(await bytesOf(download)));
    expect(Object.keys(entries).sort()).toEqual(['data.bin', 'notes (2).txt', 'notes.txt']);
    const texts = [strFromU8(entries['notes.txt']), strFromU8(entries['notes (2).txt'])].sort();
    expect(texts).toEqual([files[0].buffer.toString(), files[1].buffer.toString()].sort());
    expect(sha256(Buffer.from(entries['data.bin']))).toBe(sha256(files[2].buffer));
    await expect.poll(() => page.getByTestId('bulk-actions').count()).toBe(0);
  });

  it('moves a file dragged onto a folder, and it is still there after a reload', async () => {
    const page = await signedInPage('Dora');
    const space = await newSpace(page);
    const { setFolder } = await gql<{ setFolder: { id: string } }>(
      page,
      'mutation ($name: String!, $project: ID!) { setFolder(name: $name, project: $project, type: "files") { id } }',
      { name: 'Archive', project: space },
    );
    await openFiles(page, `/${space}/files`);
    await page.setInputFiles('#multiple-file-upload', [
      { name: 'minutes.txt', mimeType: 'text/plain', buffer: Buffer.from('minutes') },
    ]);
    await fileIdOf(page, 'minutes.txt');
    await expect.poll(() => page.getByTestId('upload-entry').count(), { timeout: 20_000 }).toBe(0);

    const folder = page.locator(`[data-testid="folder-item"][data-folder-id="${setFolder.id}"]`);
    await fileRow(page, 'minutes.txt').dragTo(folder);
    await expect.poll(() => fileRow(page, 'minutes.txt').count()).toBe(0);

    await page.reload();
    await folder.waitFor({ timeout: 20_000 });
    await page.waitForTimeout(500);
    expect(await fileRow(page, 'minutes.txt').count()).toBe(0);
    await folder.click();
    await page.waitForURL(`**/${space}/files/${setFolder.id}`);
    await fileRow(page, 'minutes.txt').waitFor({ timeout: 20_000 });
  });

  it('opens a shared file signed out only while sharing is on; another team never reads it', async () => {
    const page = await signedInPage('Sia');
    const space = await newSpace(page);
    await openFiles(page, `/${space}/files`);
    const picture = Buffer.from(
      'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==',
      'base64',
    );
    await page.setInputFiles('#multiple-file-upload', { name: 'dot.png', mimeType: 'image/png', buffer: picture });
    const fileId = await fileIdOf(page, 'dot.png');

    const visitor = await suite.chrome.newPage();
    const publicPage = `${suite.server.url}/share/media/${fileId}`;
    await visitor.goto(publicPage);
    await visitor.getByTestId('share-missing').waitFor({ timeout: 20_000 });

    await chooseInMenu(page, 'dot.png', 'Share');
    await page.getByTestId('public-sharing').check();
    await expect
      .poll(() =>
        gql<{ getFile: { shared: boolean } }>(page, 'query ($file: ID) { getFile(file: $file) { shared } }', {
          file: fileId,
        }).then((d) => d.getFile.shared),
      )
      .toBe(true);
    await page.getByRole('button', { name: 'Done' }).click();

    await visitor.goto(publicPage);
    await visitor.getByTestId('shared-image').waitFor({ timeout: 20_000 });
    expect(
      await visitor.getByTestId('shared-image').evaluate((img: HTMLImageElement) => img.decode().then(() => img.naturalWidth)),
    ).toBe(1);

    // A member of another team: neither the record, nor an address, nor the bytes.
    const other = await signedInPage('Otto');
    const { getFile } = await gql<{ getFile: { url: string } | null }>(
      page,
      'query ($file: ID) { getFile(file: $file) { url } }',
      { file: fileId },
    );
    await expect(gql(other, 'query ($file: ID) { getFile(file: $file) { id name } }', { file: fileId })).rejects.toThrow();
    await expect(
      gql(other, 'mutation ($file: ID!) { ediFile(file: $file, shared: false) { id } }', { file: fileId }),
    ).rejects.toThrow();
    await expect(gql(other, 'mutation ($file: ID!) { delFile(file: $file) { id } }', { file: fileId })).rejects.toThrow();
    const status = await other.evaluate((url) => fetch(url).then((response) => response.status), getFile?.url ?? '');
    expect([403, 404]).toContain(status);

    await chooseInMenu(page, 'dot.png', 'Share');
    await page.getByTestId('public-sharing').uncheck();
    await expect
      .poll(() =>
        gql<{ getFile: { shared: boolean } }>(page, 'query ($file: ID) { getFile(file: $file) { shared } }', {
          file: fileId,
        }).then((d) => d.getFile.shared),
      )
      .toBe(false);
    await visitor.goto(publicPage);
    await visitor.getByTestId('share-missing').waitFor({ timeout: 20_000 });
  });

  it("records a story from the fake camera into the space's files, where it plays", async () => {
    const page = await signedInPage('Ria');
    const space = await newSpace(page);
    await openFiles(page, `/${space}/files`);
    await page.getByTestId('files-create').click();
    await page.getByRole('menuitem', { name: 'New Story' }).click();
    const recorder = page.getByTestId('new-story');
    await page.locator('[data-testid="new-story"][data-state="init"]').waitFor({ timeout: 20_000 });
    await page.getByTestId('story-record').click();
    // Two seconds of clip at least; the clock reads as text that orders like the time it shows.
    await expect
      .poll(
        () =>
          page
            .getByTestId('story-time')
            .textContent()
            .then((text) => (text ?? '') >= '00:00:02'),
        { timeout: 10_000 },
      )
      .toBe(true);
    await page.getByTestId('story-stop').click();
    await page.getByTestId('story-upload').click();
    await expect.poll(() => recorder.count()).toBe(0);

    const story = page.locator('[data-testid="file-item"]', { hasText: 'story_' });
    await story.waitFor({ timeout: 30_000 });
    await expect(story.textContent()).resolves.toContain('story');
    const { getFiles } = await gql<{ getFiles: Array<{ name: string; category: string; type: string; size: number }> }>(
      page,
      'query ($project: ID) { getFiles(project: $project) { name category type size } }',
      { project: space },
    );
    expect(getFiles).toHaveLength(1);
    expect(getFiles[0]).toMatchObject({ category: 'story', type: 'video/webm;codecs=vp8' });
    expect(getFiles[0].name).toMatch(/^story_\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}$/);
    expect(getFiles[0].size).toBeGreaterThan(1000);

    await story.click();
    const video = page.getByTestId('gallery').getByTestId('viewer-video');
    await video.waitFor({ timeout: 20_000 });
    await expect
      .poll(() => video.evaluate((element: HTMLVideoElement) => element.readyState >= 2 && !element.error), { timeout: 20_000 })
      .toBe(true);
  });
});

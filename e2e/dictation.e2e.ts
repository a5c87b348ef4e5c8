import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { gql, registeredAccount, sharedServiceAndBrowser, signIn } from './support';

// Dictation into a document: Chromium's fake microphone plays a sentence spoken by espeak-ng
// once, the service transcribes it with pocketsphinx, and what was heard lands in the document
// as a paragraph of its own; the quiet after the sentence stops the recording by itself.

const folder = mkdtempSync(join(tmpdir(), 'brisklane-dictation-'));
const speech = join(folder, 'speech.wav');
// Half a second of quiet first (the page opens the microphone a little after the file starts),
// the sentence, then quiet for the recogniser to close the utterance and the page to stop.
execFileSync('espeak-ng', ['-v', 'en-us', '-w', join(folder, 'said.wav'), 'I would like a cup of coffee']);
execFileSync('sox', [join(folder, 'said.wav'), '-r', '16000', '-c', '1', '-b', '16', speech, 'pad', '1.5', '6']);
afterAll(() => rmSync(folder, { recursive: true, force: true }));

const suite = sharedServiceAndBrowser({
  browserArgs: [
    '--use-fake-ui-for-media-stream',
    '--use-fake-device-for-media-stream',
    `--use-file-for-fake-audio-capture=${speech}%noloop`,
  ],
});

describe('dictation', () => {
  it('writes what was heard into the document as a paragraph and stops after the silence', async () => {
    const email = await registeredAccount(suite.server, { firstname: 'Ada' });
    const page = await suite.chrome.newPage();
    await signIn(page, suite.server, email);
    const { setProject } = await gql<{ setProject: { id: string } }>(page, 'mutation { setProject(name: "Notes") { id } }');
    const { setWorkspace } = await gql<{ setWorkspace: { id: string } }>(
      page,
      'mutation ($project: ID) { setWorkspace(project: $project, title: "Dictated") { id } }',
      { project: setProject.id },
    );
    await page.goto(`${suite.server.url}/${setProject.id}/docs/d/${setWorkspace.id}`);
    const editor = page.locator('.bn-editor');
    await editor.waitFor({ timeout: 20_000 });
    await editor.click();
    await page.keyboard.type('Shopping list');
    await page.keyboard.press('Enter');

    await page.keyboard.type('/dictate');
    await page.locator('.bn-suggestion-menu-item', { hasText: 'Voice to Text' }).click();
    const overlay = page.getByTestId('speech-overlay');
    await overlay.waitFor({ timeout: 20_000 });

    // What was heard fills the empty line below the first one, as a paragraph of its own. How
    // well the words come through the browser's audio processing is not this test's business
    // (the service's own tests check the words); that they arrive where they belong is.
    const texts = () => editor.locator('.bn-block-content').allInnerTexts();
    await expect.poll(async () => (await texts())[1]?.trim() ?? '', { timeout: 60_000 }).not.toBe('');
    // Three seconds of quiet end the recording; the overlay goes once the service has answered.
    await overlay.waitFor({ state: 'detached', timeout: 30_000 });
    const after = await texts();
    expect(after[0]).toBe('Shopping list');
    expect(after[1]).toMatch(/[a-z]/);
    // The segment was written once: no paragraph repeats it.
    expect(after.filter((text) => text.trim() === after[1].trim())).toHaveLength(1);
  }, 150_000);
});

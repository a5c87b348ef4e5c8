import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import en from '../src/locales/en/global.json';
import de from '../src/locales/de/global.json';
import ja from '../src/locales/ja/global.json';
import { flattenTable, SAME_AS_ENGLISH, type Table } from '../src/locales/table-audit';
import { gql, PASSWORD, registeredAccount, sharedServiceAndBrowser } from './support';

// The sign-in screen, the workspace frame and the board as a German and a Japanese browser
// shows them, against the real service: every text translated, no key shown raw, nothing
// cut off at the desktop window's size.

const suite = sharedServiceAndBrowser();

const WINDOW = { width: 1600, height: 900 };
const TABLES: Record<string, Table> = { de, ja };

/** English texts as they would show on screen; short ones and texts without letters say nothing. */
const englishTexts = new Set(
  flattenTable(en)
    .map(([, text]) => text.trim())
    .filter((text) => text.length > 2 && /\p{L}/u.test(text) && !text.includes('{{')),
);

interface ScreenReading {
  texts: string[];
  clipped: string[];
}

/** Every visible text and placeholder of the page, and the controls whose text does not fit them. */
function readScreen(page: Page): Promise<ScreenReading> {
  return page.evaluate(() => {
    const shown = (element: Element) => {
      const box = element.getBoundingClientRect();
      const style = getComputedStyle(element);
      return box.width > 0 && box.height > 0 && style.visibility !== 'hidden' && Number(style.opacity) > 0;
    };
    const texts: string[] = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    while (walker.nextNode()) {
      const text = walker.currentNode.textContent?.trim();
      const parent = walker.currentNode.parentElement;
      if (text && parent && !parent.closest('script, style, [aria-hidden="true"]') && shown(parent)) texts.push(text);
    }
    for (const field of document.querySelectorAll<HTMLInputElement | HTMLTextAreaElement>(
      'input[placeholder], textarea[placeholder]',
    ))
      if (shown(field)) texts.push(field.placeholder.trim());
    const clipped: string[] = [];
    // A pixel or two of rounding is no visible cut.
    for (const control of document.querySelectorAll<HTMLElement>(
      'button, a, label, [role="menuitem"], [role="tab"], [role="button"]',
    )) {
      if (!shown(control) || control.clientWidth === 0 || !control.innerText.trim()) continue;
      if (control.scrollWidth > control.clientWidth + 2)
        clipped.push(`"${control.innerText.trim()}" needs ${control.scrollWidth}px, has ${control.clientWidth}px`);
    }
    return { texts, clipped };
  });
}

/** What is wrong with a screen in `language`; `data` holds texts the people typed themselves. */
async function screenFaults(page: Page, language: string, data: string[] = []): Promise<string[]> {
  // The loading screen's own animation covers the page until the screen under it is drawn.
  await page.locator('[data-testid="bl-loading"]').waitFor({ state: 'detached', timeout: 20_000 });
  const allowed = new Set([...SAME_AS_ENGLISH['*'], ...(SAME_AS_ENGLISH[language] ?? []), ...data]);
  const translated = new Set(flattenTable(TABLES[language]).map(([, text]) => text.trim()));
  const { texts, clipped } = await readScreen(page);
  const faults = new Set<string>();
  for (const text of texts) {
    if (/^[a-z_]+(\.[a-zA-Z_-]+)+$/.test(text)) faults.add(`raw key: ${text}`);
    else if (englishTexts.has(text) && !allowed.has(text) && !translated.has(text)) faults.add(`English: ${text}`);
  }
  for (const cut of clipped) faults.add(`cut off: ${cut}`);
  return [...faults];
}

const text = (table: Table, key: string) => flattenTable(table).find(([k]) => k === key)?.[1] ?? key;

/** A board with three columns and a card in each, made through the service as its owner. */
async function boardOf(page: Page, names: string[]): Promise<string> {
  const { setProject } = await gql<{ setProject: { id: string } }>(
    page,
    'mutation ($name: String!) { setProject(name: $name) { id } }',
    {
      name: names[0],
    },
  );
  for (const [index, value] of names.slice(1).entries()) {
    const { createState } = await gql<{ createState: { id: string } }>(
      page,
      'mutation ($project: ID, $value: String, $position: Int) { createState(project: $project, value: $value, position: $position) { id } }',
      { project: setProject.id, value, position: index + 1 },
    );
    await gql(
      page,
      'mutation ($name: String!, $project: ID, $state: ID) { setTask(name: $name, project: $project, stateProject: $state) { id } }',
      {
        name: `${value} 1`,
        project: setProject.id,
        state: createState.id,
      },
    );
  }
  return setProject.id;
}

describe.each([
  ['de', 'de-DE', ['Website', 'Entwurf', 'In Arbeit', 'Fertig']],
  ['ja', 'ja-JP', ['ウェブサイト', '下書き', '作業中', '完了']],
] as const)('the interface in %s', (language, locale, board) => {
  it('signs in, shows the workspace frame and the board translated and uncut', async () => {
    const email = await registeredAccount(suite.server, { firstname: 'Lena', lastname: 'Kraus' });
    const page = await suite.chrome.newPage({ locale, viewport: WINDOW });
    const table = TABLES[language];
    const data = ['Lena', 'Kraus', 'Lena Kraus', email, ...board, ...board.slice(1).map((name) => `${name} 1`)];

    await page.goto(`${suite.server.url}/signin`);
    await page.getByRole('heading', { name: text(table, 'auth.signin.title') }).waitFor({ timeout: 20_000 });
    expect(await screenFaults(page, language), 'sign-in screen').toEqual([]);

    await page.getByPlaceholder(text(table, 'auth.fields.email')).fill(email);
    await page.getByPlaceholder(text(table, 'auth.fields.password')).fill(PASSWORD);
    await page.getByRole('button', { name: text(table, 'auth.signin.submit'), exact: true }).click();
    await page.getByTestId('dashboard-layout').waitFor({ timeout: 20_000 });
    const spaceId = await boardOf(page, board as unknown as string[]);
    await page.reload();
    await page.getByTestId('dashboard-layout').waitFor({ timeout: 20_000 });
    const { getTeam } = await gql<{ getTeam: { name: string } }>(page, '{ getTeam { name } }');
    data.push(getTeam.name);
    expect(await screenFaults(page, language, data), 'workspace frame').toEqual([]);

    await page.goto(`${suite.server.url}/${spaceId}/tasks`);
    await page.getByTestId('task-card').first().waitFor({ timeout: 20_000 });
    expect(await screenFaults(page, language, data), 'board').toEqual([]);

    await page.getByTestId('display-button').click();
    await page.getByTestId('display-menu').waitFor();
    expect(await screenFaults(page, language, data), 'board display menu').toEqual([]);
    await page.keyboard.press('Escape');

    await page.getByTestId('create-button').click();
    await page.getByRole('menuitem').first().waitFor();
    expect(await screenFaults(page, language, data), 'create menu').toEqual([]);
    await page.context().close();
  });
});

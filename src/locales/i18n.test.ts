import { createInstance } from 'i18next';
import { describe, expect, it } from 'vitest';
import en from './en/global.json';
import { loadLanguage, NAMESPACE, pickLanguage, SUPPORTED_LANGUAGES } from './i18n';
import { auditTable, type Table } from './table-audit';

const tables = import.meta.glob<{ default: Table }>('./*/global.json', { eager: true });

describe('locale tables', () => {
  it('picks the first supported language from stored and browser preferences', () => {
    expect(pickLanguage([null, 'pt-BR', 'en'])).toBe('pt');
    expect(pickLanguage(['zz', 'ko_KR'])).toBe('ko');
    expect(pickLanguage(['zz'])).toBe('en');
  });

  it('loads a table lazily and falls back to English key by key', async () => {
    const i18n = createInstance();
    await i18n.init({
      resources: { en: { [NAMESPACE]: structuredClone(en) } },
      lng: 'en',
      fallbackLng: 'en',
      ns: [NAMESPACE],
      defaultNS: NAMESPACE,
    });
    // A key just added in English and not yet translated shows in English, not raw.
    i18n.addResource('en', NAMESPACE, 'screens.onlyInEnglish', 'Only in English');
    await loadLanguage('de', i18n);
    expect(i18n.language).toBe('de');
    expect(i18n.t('errors.reload')).toBe('Neu laden');
    expect(i18n.t('screens.onlyInEnglish')).toBe('Only in English');
  });

  it("picks each language's own plural form for a count", async () => {
    const i18n = createInstance();
    await i18n.init({
      resources: { en: { [NAMESPACE]: en } },
      lng: 'en',
      fallbackLng: 'en',
      ns: [NAMESPACE],
      defaultNS: NAMESPACE,
    });
    expect(i18n.t('auth.errors.tooManyAttempts', { count: 1 })).toBe('Too many sign-in attempts. Try again in 1 minute.');
    await loadLanguage('cs', i18n);
    expect([3, 15].map((count) => i18n.t('auth.errors.tooManyAttempts', { count }))).toEqual([
      'Příliš mnoho pokusů o přihlášení. Zkuste to znovu za 3 minuty.',
      'Příliš mnoho pokusů o přihlášení. Zkuste to znovu za 15 minut.',
    ]);
  });

  it('has a table for each of the ten languages', () => {
    expect(Object.keys(tables).sort()).toEqual(SUPPORTED_LANGUAGES.map((l) => `./${l}/global.json`).sort());
  });

  // Each table holds every English key with its own plural forms, nothing English lacks,
  // the same placeholders, and no English text left untranslated; the faults are listed.
  it.each(SUPPORTED_LANGUAGES.filter((l) => l !== 'en'))('translates every English text in %s', (language) => {
    expect(auditTable(language, tables[`./${language}/global.json`].default, en)).toEqual([]);
  });

  it('reports missing keys and plural forms, extra keys, changed placeholders and English left in', () => {
    const english: Table = {
      a: { greeting: 'Hello {{name}}', files_one: '{{count}} file', files_other: '{{count}} files' },
      brand: 'Brisklane',
    };
    const czech: Table = {
      a: {
        greeting: 'Ahoj {{jmeno}}',
        files_one: '{{count}} soubor',
        files_few: '{{count}} soubory',
        files_other: '{{count}} souborů',
      },
      brand: 'Brisklane',
      stray: 'Navíc',
    };
    expect(auditTable('cs', czech, english)).toEqual([
      'a.greeting: placeholders {jmeno} instead of {name}',
      'a.files_many: missing',
      'stray: not in the English table',
    ]);
    expect(
      auditTable('ja', { a: { greeting: 'Hello {{name}}', files_other: '{{count}} 件' }, brand: 'Brisklane' }, english),
    ).toEqual(['a.greeting: left in English ("Hello {{name}}")']);
  });
});

import { createInstance } from 'i18next';
import { describe, expect, it } from 'vitest';
import en from './en/global.json';
import { loadLanguage, NAMESPACE, pickLanguage, SUPPORTED_LANGUAGES } from './i18n';

describe('locale tables', () => {
  it('picks the first supported language from stored and browser preferences', () => {
    expect(pickLanguage([null, 'pt-BR', 'en'])).toBe('pt');
    expect(pickLanguage(['zz', 'ko_KR'])).toBe('ko');
    expect(pickLanguage(['zz'])).toBe('en');
  });

  it('loads a table lazily and falls back to English key by key', async () => {
    const i18n = createInstance();
    await i18n.init({
      resources: { en: { [NAMESPACE]: en } },
      lng: 'en',
      fallbackLng: 'en',
      ns: [NAMESPACE],
      defaultNS: NAMESPACE,
    });
    await loadLanguage('de', i18n);
    expect(i18n.language).toBe('de');
    expect(i18n.t('errors.reload')).toBe('Neu laden');
    expect(i18n.t('screens.meetingroom')).toBe('Meeting room');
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

  it('has a table for each of the ten languages, each a subset of English keys', async () => {
    const tables = import.meta.glob<{ default: Record<string, unknown> }>('./*/global.json', { eager: true });
    expect(Object.keys(tables).sort()).toEqual(SUPPORTED_LANGUAGES.map((l) => `./${l}/global.json`).sort());
    const keys = (table: Record<string, unknown>, prefix = ''): string[] =>
      Object.entries(table).flatMap(([k, v]) =>
        v && typeof v === 'object' ? keys(v as Record<string, unknown>, `${prefix}${k}.`) : [`${prefix}${k}`],
      );
    const english = new Set(keys(en));
    // Plural forms follow each language's own rules (Czech has "few", Japanese only "other").
    const pluralBase = (key: string) => key.replace(/_(zero|one|two|few|many|other)$/, '');
    const englishPlurals = new Set([...english].filter((k) => pluralBase(k) !== k).map(pluralBase));
    const known = (key: string) => english.has(key) || englishPlurals.has(pluralBase(key));
    for (const [path, table] of Object.entries(tables)) {
      const extra = keys(table.default).filter((k) => !known(k));
      expect(extra, path).toEqual([]);
    }
  });
});

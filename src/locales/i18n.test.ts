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
    await i18n.init({ resources: { en: { [NAMESPACE]: en } }, lng: 'en', fallbackLng: 'en', ns: [NAMESPACE], defaultNS: NAMESPACE });
    await loadLanguage('de', i18n);
    expect(i18n.language).toBe('de');
    expect(i18n.t('errors.reload')).toBe('Neu laden');
    expect(i18n.t('screens.meetingroom')).toBe('Meeting room');
  });

  it('has a table for each of the ten languages, each a subset of English keys', async () => {
    const tables = import.meta.glob<{ default: Record<string, unknown> }>('./*/global.json', { eager: true });
    expect(Object.keys(tables).sort()).toEqual(SUPPORTED_LANGUAGES.map((l) => `./${l}/global.json`).sort());
    const keys = (table: Record<string, unknown>, prefix = ''): string[] =>
      Object.entries(table).flatMap(([k, v]) => (v && typeof v === 'object' ? keys(v as Record<string, unknown>, `${prefix}${k}.`) : [`${prefix}${k}`]));
    const english = new Set(keys(en));
    for (const [path, table] of Object.entries(tables)) {
      const extra = keys(table.default).filter((k) => !english.has(k));
      expect(extra, path).toEqual([]);
    }
  });
});

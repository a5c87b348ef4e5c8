import i18next, { type i18n as I18n } from 'i18next';
import { initReactI18next } from 'react-i18next';
import en from './en/global.json';

export const SUPPORTED_LANGUAGES = ['en', 'es', 'fr', 'it', 'pt', 'de', 'vi', 'ja', 'ko', 'cs'] as const;
export type Language = (typeof SUPPORTED_LANGUAGES)[number];
export const NAMESPACE = 'global';
export const LANGUAGE_KEY = 'language';

// English ships in the entry bundle; every other table is its own chunk, fetched only
// for users who read it, so the sign-in page does not carry nine unused tables.
const lazyTables = import.meta.glob<{ default: Record<string, unknown> }>(['./*/global.json', '!./en/global.json']);

export function pickLanguage(candidates: ReadonlyArray<string | null | undefined>): Language {
  for (const candidate of candidates) {
    const code = candidate?.toLowerCase().split(/[-_]/)[0];
    const match = SUPPORTED_LANGUAGES.find((lang) => lang === code);
    if (match) return match;
  }
  return 'en';
}

function preferredLanguage(): Language {
  let stored: string | null;
  try {
    stored = window.localStorage.getItem(LANGUAGE_KEY);
  } catch {
    stored = null;
  }
  return pickLanguage([stored, ...(typeof navigator !== 'undefined' ? (navigator.languages ?? [navigator.language]) : [])]);
}

export async function loadLanguage(language: Language, instance: I18n = i18next): Promise<void> {
  if (language !== 'en' && !instance.hasResourceBundle(language, NAMESPACE)) {
    const load = lazyTables[`./${language}/global.json`];
    if (load) {
      try {
        instance.addResourceBundle(language, NAMESPACE, (await load()).default, true, true);
      } catch (error) {
        // English stays on screen; a missing table must not block the app.
        console.warn(`Could not load the ${language} texts:`, error);
      }
    }
  }
  await instance.changeLanguage(language);
}

/** A language the person chose: shown at once and remembered so the next start opens in it. */
export function switchLanguage(language: Language, instance: I18n = i18next): Promise<void> {
  try {
    window.localStorage.setItem(LANGUAGE_KEY, language);
  } catch {
    // storage refused: the choice still holds for this page
  }
  return loadLanguage(language, instance);
}

let started = false;

/** English is ready synchronously; the user's language follows when its table arrives. */
export function initializeI18n(language: Language = preferredLanguage()): I18n {
  if (!started) {
    started = true;
    void i18next.use(initReactI18next).init({
      resources: { en: { [NAMESPACE]: en } },
      lng: 'en',
      fallbackLng: 'en',
      ns: [NAMESPACE],
      defaultNS: NAMESPACE,
      keySeparator: '.',
      interpolation: { escapeValue: false },
      initAsync: false,
      returnNull: false,
    });
  }
  if (language !== 'en') void loadLanguage(language);
  return i18next;
}

export default i18next;

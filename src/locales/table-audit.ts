/**
 * Checks a translated locale table against the English one: every English key present
 * (with the plural forms the language's own rules ask for), no key English lacks, the
 * same placeholders, and no English text left untranslated. Returns one line per fault.
 */

export type Table = { [key: string]: string | Table };

const PLURAL_SUFFIX = /_(zero|one|two|few|many|other)$/;
const PLACEHOLDER = /\{\{\s*([\w.-]+)\s*(?:,[^}]*)?\}\}/g;

/**
 * Texts that are rightly the same as in English. Names and acronyms hold for every
 * language; the per-language lists are words that language really uses unchanged
 * (loanwords, month names, identical spelling), never a stand-in for a missing translation.
 */
export const SAME_AS_ENGLISH: Record<string, readonly string[]> = {
  '*': ['Brisklane', 'Brisklane AI', 'Google', 'Google Calendar', 'GitHub', 'Apple', 'PDF'],
  es: ['Audio', 'Chat', 'Chats', 'Error', 'Formal', 'General', 'Marketing', 'No', 'Normal', 'Personal', 'Sprint'],
  fr: [
    'Agents',
    'Audio',
    'Date',
    'Description',
    'Documents',
    'E-mail',
    'Image',
    'Marketing',
    'Message',
    'Mobile',
    'Notifications',
    'Participant {{id}}',
    'Pause',
    'Sa',
    'Section',
    'Sprint',
    'Stories',
    'Type',
  ],
  it: [
    'Audio',
    'Chat',
    'Desktop',
    'E-mail',
    'File',
    'file',
    'Marketing',
    'Mobile',
    'No',
    'Private',
    'Sa',
    'Sprint',
    'Tag',
    'Team',
    'Thread',
    'Timer',
    'Video',
    '{{title}} - Demo',
  ],
  pt: ['Casual', 'Chat', 'E-mail', 'Formal', 'Freelancer', 'Marketing', 'Normal', 'Sprint'],
  de: [
    'April',
    'Audio',
    'August',
    'Board',
    'Chat',
    'Chats',
    'Desktop',
    'Fr',
    'Freelancer',
    'Live',
    'Marketing',
    'Meeting',
    'Meetings',
    'Mo',
    'Name',
    'Normal',
    'November',
    'Sa',
    'September',
    'Sprint',
    'Status:',
    'Tag',
    'Tag {{name}}',
    'Tags',
    'Team',
    'Teams',
    'Thread',
    'Timer',
    'Video',
    'Videos',
  ],
  vi: ['AI', 'Camera', 'Sprint', 'Video'],
  ja: ['AI'],
  ko: ['AI'],
  cs: ['AI', 'Chat', 'E-mail', 'Freelancer', 'Marketing', 'Sprint', 'Video'],
};

/** Every leaf of a table as [dotted key, text]. */
export function flattenTable(table: Table, prefix = ''): Array<[string, string]> {
  return Object.entries(table).flatMap(([key, value]) =>
    typeof value === 'object' ? flattenTable(value, `${prefix}${key}.`) : [[`${prefix}${key}`, value] as [string, string]],
  );
}

export function pluralBase(key: string): string {
  return key.replace(PLURAL_SUFFIX, '');
}

function placeholders(text: string): string {
  return [...text.matchAll(PLACEHOLDER)]
    .map((match) => match[1])
    .sort()
    .join(',');
}

/** Has letters of its own: texts of only placeholders, numbers or punctuation need no translation. */
function isWording(text: string): boolean {
  return /\p{L}/u.test(text.replace(PLACEHOLDER, ''));
}

export function auditTable(language: string, table: Table, english: Table): string[] {
  const source = new Map(flattenTable(english));
  const target = new Map(flattenTable(table));
  const categories = new Intl.PluralRules(language).resolvedOptions().pluralCategories;
  // The English text a translated key answers to; plural forms answer to English "other".
  const expected = new Map<string, string>();
  for (const [key, text] of source) {
    const base = pluralBase(key);
    // A key ending in a plural word is a plural form only when English has its "one" beside it:
    // "option_role_other" may just be the choice "Other".
    if (base === key || !source.has(`${base}_one`)) expected.set(key, text);
    else for (const category of categories) expected.set(`${base}_${category}`, source.get(`${base}_other`) ?? text);
  }
  const allowed = new Set([...SAME_AS_ENGLISH['*'], ...(SAME_AS_ENGLISH[language] ?? [])]);
  const faults: string[] = [];
  for (const [key, englishText] of expected) {
    const text = target.get(key);
    if (text === undefined) faults.push(`${key}: missing`);
    else if (placeholders(text) !== placeholders(englishText))
      faults.push(`${key}: placeholders {${placeholders(text)}} instead of {${placeholders(englishText)}}`);
    else if (text.trim() === englishText.trim() && isWording(text) && !allowed.has(text.trim()))
      faults.push(`${key}: left in English ("${text}")`);
  }
  for (const key of target.keys()) if (!expected.has(key)) faults.push(`${key}: not in the English table`);
  return faults;
}

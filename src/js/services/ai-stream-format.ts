/**
 * The text format the assistant's answers stream in: `data: "<text>"` content lines and
 * `loading: <status>` lines, plus `error: <reason>` when an answer broke off.
 */
export interface ExtractedValues {
  /** The quoted texts of the content lines, in order, still escaped. */
  contents: string[];
  /** The last status announced, or null. */
  loadingStatus: string | null;
  /** Why the answer broke off, when the service said so. */
  failure: string | null;
}

const CONTENT = 'data: "';
const STATUS = 'loading: ';
const FAILURE = 'error: ';

/** Reads complete lines of a streamed answer. */
export function extractValues(text: string): ExtractedValues {
  const contents: string[] = [];
  let loadingStatus: string | null = null;
  let failure: string | null = null;
  for (const line of text.split('\n')) {
    const status = line.indexOf(STATUS);
    if (status !== -1) loadingStatus = line.slice(status + STATUS.length);
    if (line.startsWith(FAILURE)) failure = line.slice(FAILURE.length);
    let at = line.indexOf(CONTENT);
    while (at !== -1) {
      let i = at + CONTENT.length;
      let quoted = '';
      // A backslash escapes the next character; both stay for the unescaping step.
      while (i < line.length && line[i] !== '"') {
        if (line[i] === '\\' && i + 1 < line.length) quoted += line[i++];
        quoted += line[i++];
      }
      if (i >= line.length) break; // no closing quote: not a content line after all
      contents.push(quoted);
      at = line.indexOf(CONTENT, i + 1);
    }
  }
  return { contents, loadingStatus, failure };
}

/** The joined texts of one step as the user reads them. */
export function unescapeAnswer(joined: string): string {
  return joined.replaceAll('\\n', '\n').replaceAll('\\"', '"');
}

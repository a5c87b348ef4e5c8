export interface EmojiEntry {
  emoji: string;
  label: string;
  tags?: string[];
  shortcodes?: string[];
}

export const DEFAULT_DOC_EMOJI = '📄';

const DOCUMENT_WORDS: Record<string, string[]> = {
  '🚀': ['project', 'launch', 'start', 'new', 'rocket'],
  '📄': ['document', 'doc', 'file', 'paper'],
  '📝': ['note', 'memo', 'write', 'draft'],
  '✅': ['task', 'todo', 'done', 'complete', 'check'],
  '📅': ['meeting', 'calendar', 'schedule', 'event'],
  '📊': ['report', 'chart', 'data', 'analysis'],
  '🎯': ['goal', 'target', 'objective', 'plan'],
  '💡': ['idea', 'concept', 'brainstorm'],
  '🎨': ['design', 'creative', 'art'],
  '💻': ['code', 'dev', 'programming', 'tech'],
  '👥': ['team', 'people', 'group', 'collaboration'],
};

/** Extra points for emojis that suit documents, when the term is one of their words. */
export function getDocumentBonus(emoji: string, term: string): number {
  const words = DOCUMENT_WORDS[emoji];
  if (!words?.includes(term)) return 0;
  return words.length > 3 ? 20 : 15;
}

function scoreTerm(entry: EmojiEntry, term: string): number {
  const label = entry.label.toLowerCase();
  const tags = (entry.tags ?? []).map((tag) => tag.toLowerCase());
  const shortcodes = (entry.shortcodes ?? []).map((code) => code.toLowerCase());
  if (label === term) return 100;
  if (label.startsWith(term)) return 90;
  if (label.includes(term)) return 80;
  if (tags.includes(term)) return 70;
  if (tags.some((tag) => tag.startsWith(term))) return 60;
  if (tags.some((tag) => tag.includes(term))) return 50;
  if (shortcodes.includes(term)) return 40;
  if (shortcodes.some((code) => code.includes(term))) return 30;
  return 0;
}

/** The emoji that best fits a title, from the data set; the document emoji when nothing fits. */
export function bestEmoji(entries: readonly EmojiEntry[], query: string): string {
  const terms = query
    .toLowerCase()
    .split(/[\s\-_.,!?]+/)
    .filter((term) => term.length > 2);
  const scores = new Map<string, { score: number; order: number }>();
  entries.forEach((entry, order) => {
    for (const term of terms) {
      const score = scoreTerm(entry, term) + getDocumentBonus(entry.emoji, term);
      if (score <= 0) continue;
      const known = scores.get(entry.emoji);
      if (!known || score > known.score) scores.set(entry.emoji, { score, order: known?.order ?? order });
    }
  });
  const ranked = [...scores].sort(([, a], [, b]) => b.score - a.score || a.order - b.order);
  return ranked[0]?.[0] ?? DEFAULT_DOC_EMOJI;
}

/** Looks a title up in the emoji data served with the client; never fails. */
export async function searchEmojiFromEmojibase(query: string, fetcher: typeof fetch = fetch): Promise<string> {
  try {
    const response = await fetcher('/emojibase.json');
    if (!response.ok) return DEFAULT_DOC_EMOJI;
    const entries = (await response.json()) as EmojiEntry[];
    return Array.isArray(entries) ? bestEmoji(entries, query) : DEFAULT_DOC_EMOJI;
  } catch {
    return DEFAULT_DOC_EMOJI;
  }
}

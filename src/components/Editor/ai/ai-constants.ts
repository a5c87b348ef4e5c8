/** The writing tool's actions, in the order the menu lists them, and its languages and tones. */
export type ActionType =
  | 'writedescription'
  | 'writearticle'
  | 'writedocumentation'
  | 'writeemail'
  | 'writeletter'
  | 'writereport'
  | 'writesocialmediapost'
  | 'shorter'
  | 'longer'
  | 'improve'
  | 'spelling'
  | 'simplify'
  | 'summarize'
  | 'translate'
  | 'changetone'
  | 'replace'
  | 'insert'
  | 'continue'
  | 'retry'
  | 'discard'
  | 'custom';

export type ActionGroup = 'task-generative' | 'doc-generative' | 'creative' | 'interactive';

export interface AiAction {
  value: ActionType;
  labelKey: string;
  /** The English label, shown when a table lacks the key. */
  label: string;
  icon: string;
  group: ActionGroup;
}

export const actions: readonly AiAction[] = [
  {
    value: 'writedescription',
    labelKey: 'aitool.writedescription',
    label: 'Write a description about this task',
    icon: '📝',
    group: 'task-generative',
  },
  {
    value: 'writearticle',
    labelKey: 'aitool.writearticle',
    label: 'Write an article about title',
    icon: '📰',
    group: 'doc-generative',
  },
  {
    value: 'writedocumentation',
    labelKey: 'aitool.writedocumentation',
    label: 'Write documentation about title',
    icon: '📚',
    group: 'doc-generative',
  },
  {
    value: 'writeemail',
    labelKey: 'aitool.writeemail',
    label: 'Write an email about title',
    icon: '✉️',
    group: 'doc-generative',
  },
  {
    value: 'writeletter',
    labelKey: 'aitool.writeletter',
    label: 'Write a letter about title',
    icon: '💌',
    group: 'doc-generative',
  },
  {
    value: 'writereport',
    labelKey: 'aitool.writereport',
    label: 'Write a report about title',
    icon: '📊',
    group: 'doc-generative',
  },
  {
    value: 'writesocialmediapost',
    labelKey: 'aitool.writesocialmediapost',
    label: 'Write a social media post about title',
    icon: '📣',
    group: 'doc-generative',
  },
  { value: 'shorter', labelKey: 'aitool.shorter', label: 'Make shorter', icon: '➖', group: 'creative' },
  { value: 'longer', labelKey: 'aitool.longer', label: 'Make longer', icon: '➕', group: 'creative' },
  { value: 'improve', labelKey: 'aitool.improve', label: 'Improve writing', icon: '✨', group: 'creative' },
  { value: 'spelling', labelKey: 'aitool.spelling', label: 'Fix spelling', icon: '✔️', group: 'creative' },
  { value: 'simplify', labelKey: 'aitool.simplify', label: 'Simplify language', icon: '🪶', group: 'creative' },
  { value: 'summarize', labelKey: 'aitool.summarize', label: 'Summarize', icon: '📋', group: 'creative' },
  { value: 'translate', labelKey: 'aitool.translate', label: 'Translate', icon: '🌐', group: 'creative' },
  { value: 'changetone', labelKey: 'aitool.changetone', label: 'Change tone', icon: '🎭', group: 'creative' },
  { value: 'replace', labelKey: 'aitool.replace', label: 'Replace', icon: '✅', group: 'interactive' },
  { value: 'insert', labelKey: 'aitool.insert', label: 'Insert below', icon: '⤵️', group: 'interactive' },
  { value: 'continue', labelKey: 'aitool.continue', label: 'Continue', icon: '➡️', group: 'interactive' },
  { value: 'retry', labelKey: 'aitool.retry', label: 'Try again', icon: '🔄', group: 'interactive' },
  { value: 'discard', labelKey: 'aitool.discard', label: 'Cancel', icon: '✖️', group: 'interactive' },
];

export const languages = [
  'chinese',
  'dutch',
  'english',
  'french',
  'german',
  'italian',
  'japanese',
  'korean',
  'spanish',
  'portuguese',
  'russian',
  'turkish',
] as const;

export type Language = (typeof languages)[number];

export const flags: Record<Language, string> = {
  chinese: '🇨🇳',
  dutch: '🇳🇱',
  english: '🇬🇧',
  french: '🇫🇷',
  german: '🇩🇪',
  italian: '🇮🇹',
  japanese: '🇯🇵',
  korean: '🇰🇷',
  spanish: '🇪🇸',
  portuguese: '🇵🇹',
  russian: '🇷🇺',
  turkish: '🇹🇷',
};

export const tones = ['professional', 'friendly', 'casual', 'formal'] as const;

export type Tone = (typeof tones)[number];

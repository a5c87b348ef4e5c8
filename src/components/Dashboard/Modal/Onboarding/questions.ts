import type { OnboardingAnswers } from '@/components/stores/useOnboardingStore';

export interface Question {
  id: 'role' | 'teamSize' | 'workType' | 'tools' | 'features';
  answer: keyof OnboardingAnswers;
  several: boolean;
  /** Whether Next waits for an answer. */
  required: boolean;
  options: ReadonlyArray<{ id: string; emoji?: string; label?: string }>;
}

export const QUESTIONS: readonly Question[] = [
  {
    id: 'role',
    answer: 'role',
    several: false,
    required: true,
    options: [
      { id: 'founder', emoji: '👔' },
      { id: 'team_lead', emoji: '👥' },
      { id: 'project_manager', emoji: '📋' },
      { id: 'agency_owner', emoji: '🏢' },
      { id: 'individual', emoji: '💻' },
      { id: 'freelancer', emoji: '🎯' },
      { id: 'other', emoji: '⏭️' },
    ],
  },
  {
    id: 'teamSize',
    answer: 'teamSize',
    several: false,
    required: true,
    options: [
      { id: 'just_me', emoji: '👤' },
      { id: '2-5', emoji: '👥' },
      { id: '6-15', emoji: '👨‍👩‍👧‍👦' },
      { id: '16-50', emoji: '🏢' },
      { id: '50+', emoji: '🌐' },
    ],
  },
  {
    id: 'workType',
    answer: 'workType',
    several: true,
    required: true,
    options: [
      { id: 'software', emoji: '💻' },
      { id: 'marketing', emoji: '📣' },
      { id: 'sales', emoji: '💼' },
      { id: 'design', emoji: '🎨' },
      { id: 'hr', emoji: '👥' },
      { id: 'finance', emoji: '📊' },
      { id: 'operations', emoji: '⚙️' },
      { id: 'consulting', emoji: '🤝' },
      { id: 'education', emoji: '📚' },
      { id: 'other', emoji: '🏢' },
    ],
  },
  {
    id: 'tools',
    answer: 'currentTools',
    several: true,
    required: false,
    // Product names, the same in every language.
    options: [
      ['clickup', 'ClickUp'],
      ['asana', 'Asana'],
      ['trello', 'Trello'],
      ['monday', 'Monday.com'],
      ['jira', 'Jira'],
      ['linear', 'Linear'],
      ['slack', 'Slack'],
      ['ms_teams', 'MS Teams'],
      ['discord', 'Discord'],
      ['whatsapp', 'WhatsApp'],
      ['zoom', 'Zoom'],
      ['google_meet', 'Google Meet'],
      ['loom', 'Loom'],
      ['notion', 'Notion'],
      ['google_docs', 'Google Docs'],
      ['airtable', 'Airtable'],
      ['dropbox', 'Dropbox'],
      ['google_drive', 'Google Drive'],
    ].map(([id, label]) => ({ id, label })),
  },
  {
    id: 'features',
    answer: 'interestedFeatures',
    several: true,
    required: false,
    options: [
      'tasks',
      'docs',
      'chat',
      'video',
      'files',
      'calendar',
      'ai_brain',
      'ai_agents',
      'ai_search',
      'voice_to_text',
      'ai_writing',
      'github',
      'google_calendar',
      'time_tracking',
      'employee_analytics',
      'recurrent_tasks',
    ].map((id) => ({ id })),
  },
];

/** A one-choice answer replaces; a several-choices answer toggles the option, appended when added. */
export function choose(current: string | string[], option: string, several: boolean): string | string[] {
  if (!several) return option;
  const list = Array.isArray(current) ? current : [];
  return list.includes(option) ? list.filter((id) => id !== option) : [...list, option];
}

export function canGoOn(question: Question, answers: OnboardingAnswers): boolean {
  if (!question.required) return true;
  const value = answers[question.answer];
  return Array.isArray(value) ? value.length > 0 : value !== '';
}

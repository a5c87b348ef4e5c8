/** The notification switches: a category per row, its options inside, in display order. */
export const NOTIFICATION_CATEGORIES: ReadonlyArray<{ category: string; options: readonly string[] }> = [
  {
    category: 'files',
    options: ['file-create-story', 'file-create-file', 'file-edit-shared', 'file-edit-project', 'file-edit-edit'],
  },
  {
    category: 'tasks',
    options: [
      'task-create',
      'task-join',
      'task-leave',
      'task-edit-cover',
      'task-edit-name',
      'task-edit-estimate',
      'task-edit-deadline',
      'task-edit-state',
      'task-edit-project',
      'task-edit-description',
      'task-edit-priority',
      'task-edit-sprint',
      'task-edit-tags',
      'task-edit-files',
    ],
  },
  {
    category: 'docs',
    options: ['doc-create', 'doc-edit-shared', 'doc-edit-cover', 'doc-edit-edit', 'doc-edit-description', 'doc-edit-title'],
  },
  { category: 'spaces', options: ['space-create', 'space-join', 'space-leave', 'space-edit-name', 'space-edit-logo'] },
  { category: 'team', options: ['team-join', 'team-leave'] },
  {
    category: 'events',
    options: [
      'event-create-event',
      'event-create-meeting',
      'event-invite-invited',
      'event-invite-accepted',
      'event-invite-rejected',
      'event-edit',
    ],
  },
  { category: 'chat', options: ['direct-message'] },
  { category: 'videocalls', options: ['incoming-call', 'missed-call'] },
  {
    category: 'reminders',
    options: [
      'reminder-deadline-day-before',
      'reminder-deadline-same-day',
      'reminder-chat-unread',
      'reminder-meeting-15min',
      'reminder-meeting-5min',
      'reminder-meeting-now',
    ],
  },
];

export const CHANNELS = ['desktop', 'email', 'mobile'] as const;
export type Channel = (typeof CHANNELS)[number];

/** Whether a category's box is on, off, or partly on (some of its options). */
export function categoryState(options: readonly string[], isOn: (option: string) => boolean): 'on' | 'off' | 'partly' {
  const on = options.filter(isOn).length;
  if (on === 0) return 'off';
  return on === options.length ? 'on' : 'partly';
}

/** The translation key of an option's label: dashes become underscores. */
export const optionKey = (option: string) => option.replaceAll('-', '_');

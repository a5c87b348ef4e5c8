import type { TFunction } from 'i18next';

/**
 * The service writes descriptions in English from fixed sentences; each template names the
 * phrase to translate and the pattern around it that must occur. Tried in this order: the
 * first whose pattern occurs wins. "Moved to … 🚥" comes before the plain "Moved to …".
 */
export const DESCRIPTION_TEMPLATES: ReadonlyArray<{ key: string; phrase: string; pattern: RegExp }> = [
  { key: 'INVITATION_PROJECT', phrase: 'Invited you to', pattern: /Invited you to .+ 🚀/u },
  { key: 'INVITATION_TASK', phrase: 'Assign you to', pattern: /Assign you to .+ 🆕/u },
  { key: 'NEW_FILE', phrase: 'Shared a New File', pattern: /Shared a New File .+/u },
  { key: 'TASK_UPDATED', phrase: 'Updated', pattern: /Updated .+ 🔄/u },
  { key: 'NEW_STORY', phrase: 'Shared a New Story', pattern: /Shared a New Story .+ 💻/u },
  { key: 'CONSULT_CREATED', phrase: 'New Consult Created', pattern: /New Consult Created .+ 💡/u },
  { key: 'ANSWER_CREATED', phrase: 'New Answer Created', pattern: /New Answer Created .+ 🙋/u },
  { key: 'USEFUL_CREATED', phrase: 'Found Useful your Consult', pattern: /Found Useful your Consult .+ 👍/u },
  { key: 'OFFER_CREATED', phrase: 'Sent you a New Offer', pattern: /Sent you a New Offer .+ 💼/u },
  { key: 'OFFER_UPDATED', phrase: 'Updated the', pattern: /Updated the .+ 🔄/u },
  { key: 'DEAL_UPDATE', phrase: 'Made some Updates in the', pattern: /Made some Updates in the .+ 🔄/u },
  { key: 'TASK_STATE', phrase: 'was Moved to', pattern: /.+ was Moved to .+ 🚥/u },
  { key: 'TASK_MOVE', phrase: 'was Moved to', pattern: /.+ was Moved to .+/u },
  { key: 'TASK_REMOVED', phrase: 'Removed the Task', pattern: /Removed the Task .+ 🗑️/u },
  { key: 'INVITATION_MEETINGROOM', phrase: 'Initiate a Meeting', pattern: /Initiate a Meeting 🎥/u },
  { key: 'INVITATION_PVIDEOCALL', phrase: 'Initiate a Project videocall', pattern: /Initiate a Project videocall 🎥/u },
  { key: 'INVITATION_TVIDEOCALL', phrase: 'Initiate a Task videocall', pattern: /Initiate a Task videocall 🎥/u },
];

/** The description in the reader's language: the matched phrase translated, the rest kept. */
export function translateDescription(description: string | null | undefined, t: TFunction): string {
  const text = description ?? '';
  const template = DESCRIPTION_TEMPLATES.find(({ pattern }) => pattern.test(text));
  if (!template) return text;
  const translated = t(`notifications_live.templates.${template.key}`, template.phrase);
  return text.replace(template.phrase, () => translated);
}

import type { OnboardingChecklist, OnboardingChecklistInput, TeamOnboarding } from '@/js/types';

/** Users created before the checklist existed never see it unless they reopen it. */
export const CHECKLIST_LAUNCH_DATE = '2026-02-17T00:00:00Z';

export const PERSONAL_ITEMS = [
  'learnBasics',
  'inviteTeam',
  'joinCommunity',
  'personalizePlatform',
  'checkoutAiAgents',
  'askAiForHelp',
  'downloadApp',
] as const;
export type PersonalItem = (typeof PERSONAL_ITEMS)[number];

export const TEAM_ITEMS = ['setupWorkspace', 'configureWorkspace'] as const;
export type TeamItem = (typeof TEAM_ITEMS)[number];

export type Checklist = Required<{ [K in keyof OnboardingChecklistInput]: boolean }>;

export function getDefaultChecklist(createdAt: string | null | undefined): Checklist {
  const before = createdAt ? new Date(createdAt).getTime() < new Date(CHECKLIST_LAUNCH_DATE).getTime() : false;
  return {
    learnBasics: false,
    inviteTeam: false,
    joinCommunity: false,
    checkoutAiAgents: false,
    askAiForHelp: false,
    downloadApp: false,
    personalizePlatform: false,
    dismissed: before,
  };
}

/** The defaults with every stored item laid over them (a stored null keeps the default). */
export function overlayChecklist(defaults: Checklist, stored: OnboardingChecklist | null | undefined): Checklist {
  const out = { ...defaults };
  for (const key of Object.keys(defaults) as Array<keyof Checklist>) {
    const value = stored?.[key];
    if (typeof value === 'boolean') out[key] = value;
  }
  return out;
}

/** Done items out of nine: the seven personal ones and the team's two. */
export function checklistProgress(checklist: Checklist, team: TeamOnboarding | null | undefined) {
  const personal = PERSONAL_ITEMS.filter((key) => checklist[key]).length;
  const teamDone = TEAM_ITEMS.filter((key) => team?.[key] === true).length;
  const total = PERSONAL_ITEMS.length + TEAM_ITEMS.length;
  const done = personal + teamDone;
  return { done, total, percent: Math.round((done / total) * 100) };
}

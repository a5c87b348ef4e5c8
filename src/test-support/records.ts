import type { Team } from '@/js/types';

// Records as the service sends them, with every field the client's selections ask for, so that
// they can be written to the cache under those selections; a test names only what it cares about.

/** The signed-in user as `GET_USER` selects it. */
export function userRecord(id: string, fields: Record<string, unknown> = {}): Record<string, unknown> {
  return {
    __typename: 'User',
    id,
    email: 'ann@example.org',
    language: 'en',
    theme: null,
    settings: [],
    firstname: 'Ann',
    lastname: 'Lee',
    role: null,
    profileImg: null,
    logged: true,
    login: null,
    createdAt: null,
    deviceId: null,
    onboardingChecklist: null,
    ...fields,
  };
}

/** A member of the team as `GET_USERS` selects it. */
export function memberRecord(id: string, fields: Record<string, unknown> = {}): Record<string, unknown> {
  return {
    __typename: 'User',
    id,
    firstname: 'Ann',
    lastname: 'Lee',
    profileImg: null,
    email: 'ann@example.org',
    isAuth: true,
    ...fields,
  };
}

/** A team with one member, `memberId`, as `GET_TEAM` and `GET_TEAMS` select it. */
export function teamRecord(id: string, memberId: string, fields: Partial<Team> = {}): Team {
  return {
    __typename: 'Team',
    id,
    logo: null,
    url: 'alpha',
    name: 'Acme',
    ambientAnswers: null,
    brainMention: null,
    reportsAi: null,
    onboarding: null,
    users: [{ __typename: 'User', id: memberId }],
    createdAt: null,
    ...fields,
  };
}

/** A space with one member, `memberId`, as `GET_PROJECTS` selects it. */
export function spaceRecord(id: string, memberId: string, fields: Record<string, unknown> = {}): Record<string, unknown> {
  return {
    __typename: 'Project',
    id,
    name: 'Alpha',
    isPersonal: false,
    logo: null,
    color: null,
    position: null,
    updated: null,
    unread: 0,
    lastMessage: null,
    createdAt: null,
    users: [{ __typename: 'User', id: memberId, isAuth: true }],
    ...fields,
  };
}

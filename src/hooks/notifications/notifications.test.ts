import { describe, expect, it } from 'vitest';
import type { TFunction } from 'i18next';
import type { Notification } from '@/js/types';
import { badgeFigure, notificationTarget, spaceLabelPath, translateDescription } from './index';

// Stands in for a translation table: every phrase comes back marked, so the test sees which won.
const t = ((key: string) => `<${key.split('.').pop()}>`) as unknown as TFunction;

describe('translateDescription', () => {
  it.each([
    ['Assign you to Ship 🆕', '<INVITATION_TASK> Ship 🆕'],
    ['Invited you to Launch 🚀', '<INVITATION_PROJECT> Launch 🚀'],
    ['Shared a New File plan.pdf', '<NEW_FILE> plan.pdf'],
    // The coloured move (🚥) wins over the plain one, which is tried later.
    ['Ship was Moved to Done 🚥', 'Ship <TASK_STATE> Done 🚥'],
    ['Ship was Moved to Launch', 'Ship <TASK_MOVE> Launch'],
    ['Updated the Offer 🔄', '<TASK_UPDATED> the Offer 🔄'],
    ['Initiate a Meeting 🎥', '<INVITATION_MEETINGROOM> 🎥'],
    // Only the first occurrence of the phrase is replaced.
    ['Assign you to Assign you to 🆕', '<INVITATION_TASK> Assign you to 🆕'],
    ['Mentioned you in Launch', 'Mentioned you in Launch'],
    ['Invited you to Launch', 'Invited you to Launch'],
    ['', ''],
  ])('%s', (description, shown) => {
    expect(translateDescription(description, t)).toBe(shown);
  });
});

describe('notificationTarget', () => {
  const base: Notification = { id: 'n1' };
  it.each<[string, Partial<Notification>, ReturnType<typeof notificationTarget>]>([
    [
      'a mention opens the task chat before the space chat',
      { type: 'mentions', task: { id: 't1' }, project: { id: 'p1' } as never },
      { kind: 'chat', id: 't1' },
    ],
    ['a mention in a private chat', { type: 'mentions', privat: { id: 'c1' } as never }, { kind: 'chat', id: 'c1' }],
    ['a mention whose chat is gone', { type: 'mentions' }, { kind: 'missing', subject: 'user' }],
    ['a shared file', { type: 'file-create-file', file: { id: 'f1' } }, { kind: 'file', id: 'f1' }],
    ['an assignment', { type: 'task-join', task: { id: 't1' } }, { kind: 'task', id: 't1' }],
    ['a removed task', { type: 'task-join', task: null }, { kind: 'missing', subject: 'task' }],
    [
      'a document in a folder',
      { type: 'doc-create', project: { id: 'p1' } as never, doc: { id: 'd1', folder: { id: 'f9' } as never } },
      { kind: 'doc', path: '/p1/docs/f9/d/d1' },
    ],
    [
      'a document',
      { type: 'doc-create', project: { id: 'p1' } as never, doc: { id: 'd1' } },
      { kind: 'doc', path: '/p1/docs/d/d1' },
    ],
    ['a space', { type: 'space-join', project: { id: 'p1' } as never }, { kind: 'space', path: '/p1' }],
    [
      'an event with a room opens the room',
      { type: 'event-create-meeting', meetingroom: { id: 'm1' } as never, event: { id: 'e1' } as never },
      { kind: 'meetingroom', path: '/meetingroom/m1' },
    ],
    [
      'an event without a room',
      { type: 'event-invite-invited', event: { id: 'e1' } as never },
      { kind: 'event', event: { id: 'e1' } as never },
    ],
    ['an event that is gone', { type: 'event-edit' }, { kind: 'missing', subject: 'meetingroom' }],
    ['an unknown kind', { type: 'other' }, { kind: 'none' }],
  ])('%s', (_name, fields, target) => {
    expect(notificationTarget({ ...base, ...fields })).toEqual(target);
  });

  it('leads a space label to the tasks or files the notice is about', () => {
    expect(spaceLabelPath({ id: 'n', project: { id: 'p' } as never, task: { id: 't' } })).toBe('/p/tasks');
    expect(spaceLabelPath({ id: 'n', project: { id: 'p' } as never, file: { id: 'f' } })).toBe('/p/files');
    expect(spaceLabelPath({ id: 'n', project: { id: 'p' } as never })).toBe('/p');
    expect(spaceLabelPath({ id: 'n' })).toBeNull();
  });
});

it('writes the badge figure as "+20" from 20 up', () => {
  expect([0, 19, 20, 57].map(badgeFigure)).toEqual(['0', '19', '+20', '+20']);
});

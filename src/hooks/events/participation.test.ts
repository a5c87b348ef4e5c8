import { describe, expect, it } from 'vitest';
import type { EventType } from '@/js/types';
import { answerLists, dialogLists, leaveLists, takesPart } from './participation';

const refs = (...ids: string[]) => ids.map((id) => ({ id }));
const event: EventType = {
  id: 'e1',
  author: { id: 'ada' },
  usersInvited: refs('ada', 'bob'),
  usersAccepted: refs('carl'),
  usersRejected: refs('dan'),
};

describe('guest lists', () => {
  it.each([
    ['bob accepts', answerLists(event, 'bob', true), { invited: ['ada'], accepted: ['carl', 'bob'], rejected: ['dan'] }],
    [
      'carl changes his mind',
      answerLists(event, 'carl', false),
      { invited: ['ada', 'bob'], accepted: [], rejected: ['dan', 'carl'] },
    ],
    ['dan leaves', leaveLists(event, 'dan'), { invited: ['ada', 'bob'], accepted: ['carl'], rejected: [] }],
    [
      'the author saves, dropping dan and adding eve',
      dialogLists(event, 'ada', ['ada', 'bob', 'carl', 'eve'], true),
      { invited: ['bob', 'eve'], accepted: ['carl', 'ada'], rejected: [] },
    ],
    [
      'bob declines from the dialog',
      dialogLists(event, 'bob', ['ada', 'bob', 'carl', 'dan'], false),
      { invited: ['ada'], accepted: ['carl'], rejected: ['dan', 'bob'] },
    ],
  ])('%s', (_, lists, expected) => {
    expect(lists).toEqual(expected);
  });

  it('counts the author and every list as taking part, and nobody else', () => {
    expect(['ada', 'bob', 'carl', 'dan', 'eve', undefined].map((id) => takesPart(event, id))).toEqual([
      true,
      true,
      true,
      true,
      false,
      false,
    ]);
    expect(takesPart({ id: 'gone', author: null, usersInvited: [] }, 'ada')).toBe(false);
  });
});

import { describe, expect, it } from 'vitest';
import { buildUsersMap, resolveUserIn, resolveUsersIn } from './resolve-user';

const usersMap = buildUsersMap([{ id: 'u1', firstname: 'Ann', email: 'ann@example.org' }, null, { id: '' }]);

describe('resolveUser', () => {
  it.each([
    ['a team member gives the full record', { id: 'u1' }, { id: 'u1', firstname: 'Ann', email: 'ann@example.org' }],
    ['a stranger keeps the record given', { id: 'x', firstname: 'Guest' }, { id: 'x', firstname: 'Guest' }],
    ['no id gives nothing', { firstname: 'Nobody' }, undefined],
    ['nothing gives nothing', null, undefined],
  ])('%s', (_, record, expected) => {
    expect(resolveUserIn(usersMap, record as { id?: string | null } | null)).toEqual(expected);
  });

  it('resolves a list, dropping entries without an id', () => {
    expect(resolveUsersIn(usersMap, [{ id: 'u1' }, { id: null }, undefined, { id: 'x' }])).toEqual([
      { id: 'u1', firstname: 'Ann', email: 'ann@example.org' },
      { id: 'x' },
    ]);
    expect(resolveUsersIn(usersMap, null)).toEqual([]);
  });
});

import { describe, expect, it } from 'vitest';
import type { Project } from '@/js/types';
import { buildUsersMap } from '@/hooks/users/resolve-user';
import { sortProjects } from './sort-projects';
import { calculateSpacePosition } from './space-position';
import { memberSpaces, pathAfterLeaving, resolveProjectIn } from './space-list';

const space = (id: string, position?: number | null, extra: Partial<Project> = {}): Project => ({
  id,
  name: id,
  position,
  users: [{ id: 'me', isAuth: true }],
  ...extra,
});

const ids = (spaces: Project[]) => spaces.map((s) => s.id);

describe('space order', () => {
  it('lists placed spaces by position, then unplaced ones in their order with the personal space first', () => {
    const spaces = [space('a'), space('b', 200), space('p', 0, { isPersonal: true }), space('c', 100), space('d')];
    expect(ids(sortProjects(spaces))).toEqual(['c', 'b', 'p', 'a', 'd']);
  });
});

describe('memberSpaces', () => {
  it('keeps only spaces listing the user and fills members from the team, keeping space acceptance', () => {
    const usersMap = buildUsersMap([
      { id: 'me', firstname: 'Ann', isAuth: true },
      { id: 'bo', firstname: 'Bo', isAuth: true },
    ]);
    const spaces = [
      space('mine', 2, {
        users: [
          { id: 'me', isAuth: true },
          { id: 'bo', isAuth: false },
        ],
      }),
      space('theirs', 1, { users: [{ id: 'bo', isAuth: true }] }),
      space('early', 1),
    ];
    const result = memberSpaces(spaces, 'me', usersMap);
    expect(ids(result)).toEqual(['early', 'mine']);
    expect(result[1].users).toEqual([
      { id: 'me', firstname: 'Ann', isAuth: true },
      { id: 'bo', firstname: 'Bo', isAuth: false },
    ]);
    expect(memberSpaces(spaces, undefined, usersMap)).toEqual([]);
  });
});

describe('resolveProjectIn', () => {
  const spaces = [space('s1', 1, { name: 'Cached' })];
  it.each([
    ['a known id gives the cached space', { id: 's1' }, 'Cached'],
    ['an unknown id gives the record itself', { id: 'zz', name: 'Given' }, 'Given'],
  ])('%s', (_, record, name) => {
    expect((resolveProjectIn(spaces, record) as Project | undefined)?.name).toBe(name);
  });
  it('gives nothing without an id', () => {
    expect(resolveProjectIn(spaces, { id: null })).toBeUndefined();
    expect(resolveProjectIn(spaces, undefined)).toBeUndefined();
  });
});

describe('calculateSpacePosition', () => {
  const shown = [space('a', 100), space('b', 200), space('c', 300)];
  it.each([
    ['to the end', 0, 2, 400],
    ['between two', 0, 1, 250],
    ['up between two', 2, 1, 150],
    // 100 - 100 would be 0, which reads as "never placed" and sinks the space to the bottom.
    ['to the top, halving instead of reaching 0', 2, 0, 50],
  ])('moves %s', (_, source, destination, expected) => {
    expect(calculateSpacePosition(shown, source, destination)).toBe(expected);
  });

  it('moves to the top one step before the first space', () => {
    expect(calculateSpacePosition([space('a', 300), space('b', 400)], 1, 0)).toBe(200);
  });

  it('gives 100 when the space is alone', () => {
    expect(calculateSpacePosition([space('a')], 0, 0)).toBe(100);
  });

  it('uses the rows as shown when some spaces were never placed', () => {
    // Shown: a(100), b(200), p(personal, none), c(none). Dragging c to the top must move c, not a.
    const mixed = sortProjects([space('c'), space('b', 200), space('p', null, { isPersonal: true }), space('a', 100)]);
    expect(ids(mixed)).toEqual(['a', 'b', 'p', 'c']);
    const top = calculateSpacePosition(mixed, 3, 0);
    expect(top).toBeLessThan(100);
    // Dropping a placed space below an unplaced one puts it after every placed space.
    expect(calculateSpacePosition(mixed, 0, 2)).toBeGreaterThan(200);
  });
});

describe('pathAfterLeaving', () => {
  it.each([
    ['the first space goes to the second', ['s1', 's2', 's3'], 's1', '/s2'],
    ['another space goes to the first', ['s1', 's2'], 's2', '/s1'],
    ['the only shared space goes to the personal one', ['personal', 'shared'], 'shared', '/personal'],
    ['the last space goes to the root', ['s1'], 's1', '/'],
  ])('leaving %s', (_, list, left, expected) => {
    expect(
      pathAfterLeaving(
        list.map((id) => space(id)),
        left,
      ),
    ).toBe(expected);
  });
});

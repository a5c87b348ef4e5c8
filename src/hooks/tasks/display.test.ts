import { afterEach, describe, expect, it } from 'vitest';
import { act, renderHook } from '@testing-library/react';
import type { FilterType } from '@/js/types';
import { filterItems, matchesSearch } from './filter-items';
import { sortItems } from './sort-items';
import { applyForcedDisplay, defaultDisplay, displayStorageKey, readStoredDisplay } from './display-settings';
import { useDisplay } from './use-display';

const NOW = new Date(2026, 5, 10, 12, 0, 0);
const daysAgo = (days: number, hours = 12) => new Date(2026, 5, 10 - days, hours).toISOString();
const completed = { id: 's9', value: 'Completed' };
const settings = (fields: Partial<FilterType> = {}): FilterType => ({ ...defaultDisplay('task', 'p1'), ...fields });

describe('filterItems', () => {
  it.each([
    ['week hides a task done eight days ago', 'week', { completedAt: daysAgo(8) }, false],
    ['week shows one done six days ago', 'week', { completedAt: daysAgo(6) }, true],
    ['week counts from local midnight seven days back', 'week', { completedAt: daysAgo(7, 0) }, true],
    ['day keeps yesterday', 'day', { completedAt: daysAgo(1, 1) }, true],
    ['month drops 31 days ago', 'month', { completedAt: daysAgo(31) }, false],
    ['updatedAt stands in for completedAt', 'week', { updatedAt: daysAgo(2) }, true],
    ['a completed task without dates is hidden', 'day', {}, false],
    ['all keeps every completed task', 'all', { completedAt: daysAgo(400) }, true],
  ] as const)('%s', (_name, window, dates, kept) => {
    const task = { id: 't', stateProject: completed, ...dates };
    expect(filterItems(task, settings({ completed: window }), NOW)).toBe(kept);
  });

  it('treats any letter case of "completed" as the completion state and leaves other states alone', () => {
    expect(filterItems({ id: 't', stateProject: { value: 'COMPLETED' } }, settings(), NOW)).toBe(false);
    expect(filterItems({ id: 't', stateProject: { value: 'Doing' } }, settings(), NOW)).toBe(true);
  });

  it.each([
    ['low', { priority: 0 }, true],
    ['urgent', { priority: 2 }, false],
    ['u1', { users: [{ id: 'u1' }] }, true],
    ['g1', { tags: [{ id: 'g0' }, { id: 'g1' }] }, true],
    ['l1', { sprint: { id: 'l1' } }, true],
    ['a1', { author: { id: 'a1' } }, true],
    ['p1', { project: { id: 'p1' } }, true],
    ['nobody', { users: [{ id: 'u1' }], project: { id: 'p1' } }, false],
    ['folder', { folder: { id: 'd' } }, true],
    ['User', { users: [] }, false],
  ] as const)('filter %s on %j → %s', (filter, item, kept) => {
    expect(filterItems({ id: 'x', ...item }, settings({ filter }), NOW)).toBe(kept);
  });

  it.each([
    ['media', 'video/mp4', true],
    ['media', 'application/pdf', false],
    ['document', 'application/pdf', true],
    ['photo', 'image/png', true],
    ['pdf', 'application/pdf', true],
    ['text', 'text/plain', true],
    ['story', 'video/mp4', false],
  ])('file filter %s on %s → %s', (filter, type, kept) => {
    expect(filterItems({ id: 'f', type, category: 'file' }, settings({ filter }), NOW)).toBe(kept);
  });

  it('searches trimmed text in any letter case', () => {
    expect(matchesSearch({ name: 'Write the Release notes' }, '  RELEASE ')).toBe(true);
    expect(matchesSearch({ name: 'Other' }, 'release')).toBe(false);
    expect(matchesSearch({ name: 'Other' }, '   ')).toBe(true);
  });
});

describe('sortItems', () => {
  const order = (items: Record<string, unknown>[], fields: Partial<FilterType>) =>
    items
      .slice()
      .sort((a, b) => sortItems(a, b, settings(fields)))
      .map((item) => item.id);

  it('orders by due date latest first with undated last, and reverses with asc false', () => {
    const items = [
      { id: 'none', deadline: null },
      { id: 'early', deadline: '2026-01-01T00:00:00Z' },
      { id: 'late', deadline: '2026-09-01T00:00:00Z' },
    ];
    expect(order(items, { order: 'duedate' })).toEqual(['late', 'early', 'none']);
    expect(order(items, { order: 'duedate', asc: false })).toEqual(['none', 'early', 'late']);
  });

  it('puts tasks without priority with Normal, between Low and High, keeping their order', () => {
    const items = [{ id: 'high', priority: 2 }, { id: 'unset' }, { id: 'low', priority: 0 }, { id: 'normal', priority: 1 }];
    expect(order(items, { order: 'priority' })).toEqual(['low', 'unset', 'normal', 'high']);
  });

  it('orders tasks by the position field of the grouping by default', () => {
    const items = [
      { id: 'a', positionSection: 2, positionDuedate: 1, positionAsignee: 3 },
      { id: 'b', positionSection: 1, positionDuedate: 3, positionAsignee: 2 },
      { id: 'c', positionSection: 3, positionDuedate: 2, positionAsignee: 1 },
    ];
    expect(order(items, { group: 'section' })).toEqual(['b', 'a', 'c']);
    expect(order(items, { group: 'duedate' })).toEqual(['a', 'c', 'b']);
    expect(order(items, { group: 'assignee' })).toEqual(['c', 'b', 'a']);
  });

  // One case a row.
  // prettier-ignore
  it.each([
    ['name', [{ id: '2', name: 'beta' }, { id: '1', name: 'Alpha' }, { id: '3', title: 'Zed' }], ['1', '2', '3']],
    ['assignee', [{ id: 'z', users: [{ firstname: 'Zoe' }] }, { id: 'none', users: [] }, { id: 'a', users: [{ firstname: 'Ann' }] }], ['none', 'a', 'z']],
    ['uploaded', [{ id: 'old', createdAt: '2020-01-01' }, { id: 'new', createdAt: '2024-01-01' }], ['new', 'old']],
    ['shared', [{ id: 's', shared: true }, { id: 'p', shared: false }], ['p', 's']],
  ] as const)('orders by %s', (key, items, ids) => {
    expect(order(items as unknown as Record<string, unknown>[], { order: key })).toEqual(ids);
  });

  it('orders files newest first and folders by name by default', () => {
    const files = [
      { __typename: 'File', id: 'old', createdAt: '2020-01-01' },
      { __typename: 'File', id: 'new', createdAt: '2024-01-01' },
    ];
    const folders = [
      { __typename: 'Folder', id: 'b', name: 'b' },
      { __typename: 'Folder', id: 'a', name: 'A' },
    ];
    expect(order(files, {})).toEqual(['new', 'old']);
    expect(order(folders, {})).toEqual(['a', 'b']);
  });
});

describe('display settings', () => {
  afterEach(() => localStorage.clear());

  it.each([
    ['task', 'p1', 'filters_p1_tasks'],
    ['task', null, 'filters_overview_tasks'],
    ['file', 'p1', 'filters_p1_files'],
    ['doc', 'p1', 'filters_p1_docs'],
    ['folder', 'p1', 'filters_p1_docs'],
  ] as const)('%s in %s is stored under %s', (kind, space, key) => {
    expect(displayStorageKey(kind, space)).toBe(key);
  });

  it('merges stored values over the defaults and survives unreadable values', () => {
    localStorage.setItem('filters_p1_tasks', JSON.stringify({ order: 'name', group: 'bogus', asc: false }));
    expect(readStoredDisplay('task', 'p1', localStorage)).toMatchObject({
      order: 'name',
      group: 'section',
      asc: false,
      grid: true,
    });
    localStorage.setItem('filters_p1_tasks', '{not json');
    expect(readStoredDisplay('task', 'p1', localStorage)).toEqual(defaultDisplay('task', 'p1'));
  });

  it('forces a due-date list on the overview and section grouping without a screen category', () => {
    const stored = settings({ grid: true, group: 'assignee' });
    expect(applyForcedDisplay('task', stored, { spaceId: null, category: 'tasks' })).toMatchObject({
      grid: false,
      group: 'duedate',
    });
    expect(applyForcedDisplay('task', stored, { spaceId: 'p1', category: null })).toMatchObject({ group: 'section' });
    expect(applyForcedDisplay('task', settings({ grid: false }), { spaceId: 'p1', category: 'tasks' })).toMatchObject({
      grid: false,
      group: 'section',
    });
    expect(applyForcedDisplay('doc', settings({ grid: false }), { spaceId: 'p1', category: 'docs' }).grid).toBe(true);
  });

  it('useDisplay stores settings without the search text and reads them again per space', () => {
    const { result, rerender } = renderHook(({ spaceId }) => useDisplay('task', { spaceId, category: 'tasks' }), {
      initialProps: { spaceId: 'p1' as string | null },
    });
    act(() => result.current.handleFilter({ order: 'priority', search: 'abc' }));
    expect(result.current.filters).toMatchObject({ order: 'priority', search: 'abc' });
    expect(JSON.parse(localStorage.getItem('filters_p1_tasks')!)).not.toHaveProperty('search');

    rerender({ spaceId: 'p2' });
    expect(result.current.filters.order).toBe('default');
    act(() => result.current.handleFilter({ grid: false }));
    rerender({ spaceId: 'p1' });
    expect(result.current.filters).toMatchObject({ order: 'priority', grid: true, search: '' });
    expect(JSON.parse(localStorage.getItem('filters_p2_tasks')!).grid).toBe(false);
  });
});

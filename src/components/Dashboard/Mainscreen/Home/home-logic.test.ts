import { describe, expect, it } from 'vitest';
import type { EventType, Task } from '@/js/types';
import { ageOf, docPath, greetingFor, groupEvents, recentItems, tasksForHome } from './home-logic';

describe('home', () => {
  it.each([
    [11, 'good_morning'],
    [12, 'good_afternoon'],
    [17, 'good_afternoon'],
    [18, 'good_evening'],
  ])('greets at %i:00 with %s', (hour, key) => {
    expect(greetingFor(hour)).toBe(key);
  });

  it('lists open tasks by deadline with undated ones last, and leaves done ones out', () => {
    const tasks = [
      { id: 'none', deadline: null, stateProject: { id: 's', icon: 1 } },
      { id: 'year', deadline: '2027-01-01T00:00:00Z', stateProject: { id: 's', icon: 1 } },
      { id: 'done', deadline: '2026-01-01T00:00:00Z', stateProject: { id: 'd', icon: 4 } },
      { id: 'soon', deadline: '2026-03-02T00:00:00Z', stateProject: { id: 's', icon: 1 } },
    ] as Task[];
    expect(tasksForHome(tasks).map((t) => t.id)).toEqual(['soon', 'year', 'none']);
  });

  it('groups events by their start day, today and tomorrow by name', () => {
    const now = new Date(2026, 2, 2, 9, 0);
    const at = (day: number, hour: number) => new Date(2026, 2, day, hour).toISOString();
    const events = [
      { id: 'late', startDate: at(2, 15), endDate: at(2, 16) },
      { id: 'early', startDate: at(2, 10), endDate: at(2, 11) },
      { id: 'next', startDate: at(3, 10), endDate: at(3, 11) },
      { id: 'over', startDate: at(1, 10), endDate: at(1, 11) },
    ] as EventType[];
    const groups = groupEvents(events, new Date(2026, 2, 2), 'en', now);
    expect(groups.map((g) => [g.label, g.events.map((e) => e.id)])).toEqual([
      ['today', ['early', 'late']],
      ['tomorrow', ['next']],
    ]);
  });

  it.each([
    [30 * 1000, { unit: 'now' }],
    [5 * 60_000, { unit: 'minutes', count: 5 }],
    [25 * 3600_000, { unit: 'yesterday' }],
    [49 * 3600_000, { unit: 'days', count: 2 }],
  ])('dates an item %i ms old', (ms, age) => {
    const now = new Date('2026-03-10T12:00:00Z');
    expect(ageOf(new Date(now.getTime() - ms).toISOString(), now)).toEqual(age);
  });

  it('keeps the six newest files and documents and leads documents to their folder', () => {
    const files = Array.from({ length: 5 }, (_, i) => ({ id: `f${i}`, name: `f${i}`, createdAt: `2026-03-0${i + 1}T00:00:00Z` }));
    const docs = [{ id: 'd', title: 'Plan', updatedAt: '2026-03-09T00:00:00Z', folder: { id: 'fo' }, project: { id: 'sp' } }];
    const items = recentItems(files as never, docs as never);
    expect(items.map((i) => i.id)).toEqual(['d', 'f4', 'f3', 'f2', 'f1', 'f0']);
    expect(docPath(items[0], undefined)).toBe('/sp/docs/fo/d/d');
  });
});

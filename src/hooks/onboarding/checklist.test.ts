import { describe, expect, it } from 'vitest';
import { checklistProgress, getDefaultChecklist, overlayChecklist } from './checklist';

describe('getting-started checklist', () => {
  it.each([
    ['2026-02-16T23:59:59Z', true],
    ['2026-02-17T00:00:00Z', false],
    [null, false],
  ])('a user created at %s starts dismissed: %s', (createdAt, dismissed) => {
    expect(getDefaultChecklist(createdAt).dismissed).toBe(dismissed);
  });

  it('lays the stored items over the defaults and counts the team items too', () => {
    const checklist = overlayChecklist(getDefaultChecklist('2026-03-01T00:00:00Z'), {
      learnBasics: true,
      inviteTeam: null,
      dismissed: false,
    });
    expect(checklist.learnBasics).toBe(true);
    expect(checklist.inviteTeam).toBe(false);
    expect(checklistProgress(checklist, null)).toEqual({ done: 1, total: 9, percent: 11 });
    expect(checklistProgress(checklist, { setupWorkspace: true, configureWorkspace: true })).toEqual({
      done: 3,
      total: 9,
      percent: 33,
    });
  });
});

import { describe, expect, it } from 'vitest';
import type { Project } from '@/js/types';
import { spaceEventOutcome } from './live-spaces';

const space = (id: string, members: string[]): Project => ({ id, users: members.map((m) => ({ id: m })) });
const shown = [space('s1', ['me', 'ann']), space('s2', ['me'])];

describe('a live space change', () => {
  it.each([
    ['that still lists the user keeps the space', space('s1', ['me']), { project: 's1', category: 'tasks' }, { keep: true }],
    ['elsewhere drops the space quietly', space('s1', ['ann']), { project: 's2', category: 'tasks' }, { keep: false }],
    [
      'on screen moves to the first other space, keeping the screen',
      space('s1', ['ann']),
      { project: 's1', category: 'tasks' },
      { keep: false, redirect: '/s2/tasks' },
    ],
    [
      'on screen with no screen goes to the space home',
      space('s1', ['ann']),
      { project: 's1' },
      { keep: false, redirect: '/s2' },
    ],
  ])('%s', (_, changed, route, outcome) => {
    expect(spaceEventOutcome(changed, 'me', shown, route)).toEqual(outcome);
  });

  it('with no space left goes to the overview', () => {
    expect(spaceEventOutcome(space('s1', []), 'me', [space('s1', ['me'])], { project: 's1', category: 'docs' })).toEqual({
      keep: false,
      redirect: '/overview/docs',
    });
  });
});

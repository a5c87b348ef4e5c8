import { describe, expect, it } from 'vitest';
import {
  expandedSpacesFor,
  latestByLastMessage,
  panelContent,
  profileTabFor,
  railActiveKey,
  railPath,
  screenForRoute,
  secondaryPanelShown,
} from './dashboard-route';
import { readStartParams } from './start-params';
import { slidebarOpen, widthFromPointer } from './Layout/SlideBar/slidebar-resize';

const SPACE = '65a1b2c3d4e5f60718293a4b';

describe('route to screen', () => {
  it.each([
    ['/chats/c1', 'profile', 'chats'],
    ['/chats', undefined, 'chats'],
    [`/${SPACE}/profile/members`, 'profile', 'profile'],
    ['/overview/tasks', 'tasks', 'tasks'],
    [`/${SPACE}/docs/f1/d/d1`, 'docs', 'docs'],
    [`/${SPACE}/files/f1`, 'files', 'files'],
    [`/${SPACE}/meets`, 'meets', 'meets'],
    [`/${SPACE}/`, undefined, 'home'],
    [`/${SPACE}/nonsense`, 'nonsense', 'home'],
  ])('%s shows %s', (pathname, category, screen) => {
    expect(screenForRoute(pathname, category)).toBe(screen);
  });

  it.each([
    [undefined, 'preferences'],
    ['members', 'members'],
    ['team-settings', 'team-settings'],
    ['bogus', 'preferences'],
  ])('profile tab %s is %s', (id, tab) => {
    expect(profileTabFor(id)).toBe(tab);
  });
});

describe('rail', () => {
  it.each([
    ['/chats/c1', undefined, 'chats'],
    ['/overview/tasks', 'tasks', 'tasks'],
    [`/${SPACE}/`, undefined, 'overview'],
  ])('on %s the active entry is %s', (pathname, category, key) => {
    expect(railActiveKey(pathname, category)).toBe(key);
  });

  it('keeps the current space, or overview, and gives Home a trailing slash', () => {
    expect(railPath(SPACE, 'docs')).toBe(`/${SPACE}/docs`);
    expect(railPath(undefined, '')).toBe('/overview/');
  });

  it('takes the chat written in last, the earlier one on a tie', () => {
    const chats = [
      { id: 'a', lastMessage: '2026-01-02T00:00:00Z' },
      { id: 'b', lastMessage: null },
      { id: 'c', lastMessage: '2026-01-03T00:00:00Z' },
      { id: 'd', lastMessage: '2026-01-03T00:00:00Z' },
    ];
    expect(latestByLastMessage(chats)?.id).toBe('c');
    expect(latestByLastMessage([])).toBeUndefined();
  });
});

describe('secondary panel', () => {
  it('is not drawn on the profile screens', () => {
    expect(secondaryPanelShown('profile')).toBe(false);
    expect(secondaryPanelShown(undefined)).toBe(true);
  });

  it.each([
    [SPACE, 'tasks', [SPACE]],
    [SPACE, 'meets', []],
    [SPACE, undefined, []],
    [undefined, 'tasks', []],
  ])('space %s under %s expands %j', (project, category, expanded) => {
    expect(expandedSpacesFor(project, category)).toEqual(expanded);
  });

  it.each([
    [null, '/overview/tasks', 'tasks', { kind: 'spaces', category: 'tasks' }],
    [null, '/chats/c1', undefined, { kind: 'chat' }],
    ['docs', '/overview/tasks', 'tasks', { kind: 'spaces', category: 'docs' }],
    ['overview', '/overview/tasks', 'tasks', { kind: 'spaces', category: undefined }],
    ['chat', '/overview', undefined, { kind: 'chat' }],
    ['tasks', '/chats/c1', undefined, { kind: 'spaces', category: 'tasks' }],
  ] as const)('preview %s on %s draws %j', (preview, pathname, category, content) => {
    expect(panelContent(preview, pathname, category)).toEqual(content);
  });
});

describe('start parameters', () => {
  it.each([
    ['?error=Token%20expired', { error: 'Token expired', calendar: false, drop: true }],
    ['?calendar=1', { error: undefined, calendar: true, drop: true }],
    ['?t=task1', { error: undefined, calendar: false, drop: false }],
    ['', { error: undefined, calendar: false, drop: false }],
  ])('%s', (search, expected) => {
    expect(readStartParams(search)).toEqual(expected);
  });
});

describe('slide-bar', () => {
  it.each([
    [1600, 1000, 600],
    [1600, 1200, 400],
    [1600, 1500, 350],
    [1600, 1700, 350],
  ])('with the right edge at %i and the pointer at %i the width is %i', (right, x, width) => {
    expect(widthFromPointer(right, x)).toBe(width);
  });

  it('opens for the calendar anywhere, and for a chat only outside the chat screen', () => {
    expect(slidebarOpen('calendar', null, '/chats/c1')).toBe(true);
    expect(slidebarOpen(null, 'c1', '/overview')).toBe(true);
    expect(slidebarOpen(null, 'c1', '/chats/c1')).toBe(false);
    expect(slidebarOpen(null, null, '/overview')).toBe(false);
  });
});

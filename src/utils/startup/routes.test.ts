import { describe, expect, it } from 'vitest';
import { getPageTitle, isDashboardRoute, isLightweightRoute } from './routes';

const SPACE = '65a1b2c3d4e5f60718293a4b';

describe('route classes', () => {
  it.each([
    // path, lightweight, dashboard
    ['/signin', true, false],
    ['/signin/extra', false, false],
    ['/signup/user/u/1', true, false],
    ['/mobile/login', true, false],
    ['/meetingroom/m1', true, false],
    ['/share/doc/d1', true, false],
    ['/doceditor/d1', true, true],
    ['/redirect', true, false],
    ['/redirect/x', false, false],
    ['/', false, true],
    ['/overview/tasks', false, true],
    ['/chats', false, true],
    [`/${SPACE}/tasks`, false, true],
    [`/${SPACE.slice(1)}/tasks`, false, false],
  ])('%s: lightweight %s, dashboard %s', (path, lightweight, dashboard) => {
    expect(isLightweightRoute(path)).toBe(lightweight);
    expect(isDashboardRoute(path)).toBe(dashboard);
  });
});

describe('getPageTitle', () => {
  it.each([
    ['/signin', 'Sign In'],
    ['/signin/x', 'Platform'],
    ['/signup/forgot', 'Forgot Password'],
    ['/signup/recover/abc', 'Recover Password'],
    ['/signup/finish', 'Signup Finish'],
    ['/signup/verify', 'Verify Email'],
    ['/signup/invite/p/u', 'Signup Invite'],
    ['/signup/user/p/1', 'Signup User'],
    ['/meetingroom/1', 'Meetingroom'],
    ['/share/media/1', 'Share Media'],
    ['/share/doc/1', 'Share Doc'],
    ['/doceditor/1', 'Doc Editor'],
    ['/redirect', 'Redirect'],
    ['/mobile/x', 'Redirect'],
    ['/overview', 'Platform'],
  ])('%s → %s', (path, title) => expect(getPageTitle(path)).toBe(title));
});

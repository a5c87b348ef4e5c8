import { describe, expect, it } from 'vitest';
import { routeCategory, shouldMoveToTeamHost, teamDisplayName, teamOverviewAddress } from './team-address';

const WEB_HOST = 'app.brisklane.com';

describe('team switch address', () => {
  it('goes to the chosen team host keeping the screen and the query', () => {
    const pathname = '/5f0c0ffee0c0ffee0c0ffee0/tasks';
    expect(
      teamOverviewAddress({
        teamUrl: 'beta',
        webHost: WEB_HOST,
        isLocal: false,
        page: { origin: `https://alpha.${WEB_HOST}` },
        category: routeCategory(pathname),
        search: '?t=1',
      }),
    ).toBe(`https://beta.${WEB_HOST}/overview/tasks?t=1`);
  });

  it.each([
    ['a development origin stays on its origin', 'beta', true, 'http://127.0.0.1:3000/overview'],
    ['a team without an address stays on the origin', null, false, 'http://127.0.0.1:3000/overview'],
    ['a production origin goes to the team host', 'beta', false, `https://beta.${WEB_HOST}/overview`],
  ])('%s', (_, teamUrl, isLocal, expected) => {
    expect(teamOverviewAddress({ teamUrl, webHost: WEB_HOST, isLocal, page: { origin: 'http://127.0.0.1:3000' } })).toBe(
      expected,
    );
  });

  it.each([
    ['/overview', undefined],
    ['/overview/docs/f1/d/d1', 'docs'],
    ['/s1/', undefined],
    ['/chats/c1', undefined],
  ])('reads the screen of %s', (pathname, category) => {
    expect(routeCategory(pathname)).toBe(category);
  });
});

describe('moving to the team host at start', () => {
  const team = { url: 'alpha' };
  it.each([
    ['another host moves', false, `other.${WEB_HOST}`, '/overview', team, true],
    ['the team host stays', false, `alpha.${WEB_HOST}`, '/overview', team, false],
    ['a development origin stays', true, '127.0.0.1:3000', '/overview', team, false],
    ['a meeting room stays', false, `other.${WEB_HOST}`, '/meetingroom/m1', team, false],
    ['a team without an address stays', false, `other.${WEB_HOST}`, '/overview', { url: '' }, false],
  ])('%s', (_, isLocal, host, pathname, current, expected) => {
    expect(shouldMoveToTeamHost({ team: current, webHost: WEB_HOST, isLocal, page: { host, pathname } })).toBe(expected);
  });
});

describe('teamDisplayName', () => {
  it.each([
    ['Acme', 'Acme'],
    ['app', 'Brisklane'],
    ['', 'Brisklane'],
    [null, 'Brisklane'],
  ])('%s shows as %s', (name, shown) => {
    expect(teamDisplayName(name)).toBe(shown);
  });
});

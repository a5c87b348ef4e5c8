const SPACE_ID_SEGMENT = /^\/[0-9a-fA-F]{24}/;

/** Routes that need no prefetch: the loading screen fades as soon as the client exists. */
export function isLightweightRoute(pathname: string): boolean {
  if (pathname === '/signin' || pathname === '/redirect') return true;
  return ['/signup', '/mobile', '/meetingroom', '/share', '/doceditor'].some((p) => pathname.startsWith(p));
}

/** Routes whose loading screen waits until the dashboard layout is painted. */
export function isDashboardRoute(pathname: string): boolean {
  if (pathname === '/') return true;
  if (['/chats', '/doceditor', '/overview'].some((p) => pathname.startsWith(p))) return true;
  return SPACE_ID_SEGMENT.test(pathname);
}

const PAGE_TITLES: ReadonlyArray<[(path: string) => boolean, string]> = [
  [(p) => p === '/signin', 'Sign In'],
  [(p) => p.startsWith('/signup/forgot'), 'Forgot Password'],
  [(p) => p.startsWith('/signup/recover'), 'Recover Password'],
  [(p) => p.startsWith('/signup/finish'), 'Signup Finish'],
  [(p) => p.startsWith('/signup/verify'), 'Verify Email'],
  [(p) => p.startsWith('/signup/invite'), 'Signup Invite'],
  [(p) => p.startsWith('/signup/user'), 'Signup User'],
  [(p) => p.startsWith('/meetingroom'), 'Meetingroom'],
  [(p) => p.startsWith('/share/media'), 'Share Media'],
  [(p) => p.startsWith('/share/doc'), 'Share Doc'],
  [(p) => p.startsWith('/doceditor'), 'Doc Editor'],
  [(p) => p === '/redirect' || p.startsWith('/mobile'), 'Redirect'],
];

export function getPageTitle(pathname: string): string {
  return PAGE_TITLES.find(([matches]) => matches(pathname))?.[1] ?? 'Platform';
}

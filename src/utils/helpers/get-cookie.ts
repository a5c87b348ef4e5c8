/**
 * The value of the named cookie, or undefined when it is absent. A name that occurs more
 * than once (a stale cookie on a parent domain beside a fresh one) is ambiguous, so it
 * also yields undefined rather than guessing which one is current.
 */
export function getCookie(name: string, cookieString: string = document.cookie): string | undefined {
  let found: string | undefined;
  let count = 0;
  for (const part of cookieString.split(';')) {
    const eq = part.indexOf('=');
    const key = (eq === -1 ? part : part.slice(0, eq)).trim();
    if (key !== name) continue;
    count += 1;
    found = eq === -1 ? '' : part.slice(eq + 1).trim();
  }
  return count === 1 ? found : undefined;
}

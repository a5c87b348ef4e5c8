import { chromium, type Browser, type BrowserContext, type BrowserServer, type Page } from 'playwright-core';

export const CHROMIUM = '/usr/bin/chromium';
export const CHROMIUM_ARGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  '--disable-quic',
];

const LOOPBACK_HOSTS = new Set(['127.0.0.1', 'localhost', '[::1]']);

export interface RunningBrowser {
  browser: Browser;
  /** A page in a fresh context (own cookies and storage) that reaches loopback only. */
  newPage(options?: Parameters<Browser['newContext']>[0]): Promise<Page>;
  close(): Promise<void>;
}

/**
 * Debian's Chromium driven by playwright-core, on a fresh throw-away profile. Launched as
 * a browser server so that teardown can kill it by PID when a polite close hangs.
 */
export interface LaunchOptions {
  /** Chromium switches beyond the usual ones. */
  extraArgs?: readonly string[];
  /**
   * How pages are kept off the internet. 'route' intercepts every request in the driver, which
   * also ships every request body through it: megabytes of upload then take many seconds.
   * 'proxy' points the browser at a dead proxy that only loopback bypasses, at full speed.
   */
  hermetic?: 'route' | 'proxy';
}

// Port 9 (discard) is closed on loopback: anything sent through this proxy fails at once.
const DEAD_PROXY_ARGS = ['--proxy-server=http://127.0.0.1:9', '--proxy-bypass-list=127.0.0.1;localhost;[::1]'];

export async function launchBrowser({ extraArgs = [], hermetic = 'route' }: LaunchOptions = {}): Promise<RunningBrowser> {
  const server: BrowserServer = await chromium.launchServer({
    executablePath: CHROMIUM,
    headless: true,
    args: [...CHROMIUM_ARGS, ...(hermetic === 'proxy' ? DEAD_PROXY_ARGS : []), ...extraArgs],
  });
  const pid = server.process().pid;
  let browser: Browser;
  try {
    browser = await chromium.connect(server.wsEndpoint());
  } catch (error) {
    await server.kill();
    throw error;
  }
  const contexts: BrowserContext[] = [];
  const close = async () => {
    const polite = (async () => {
      await Promise.allSettled(contexts.map((c) => c.close()));
      await browser.close().catch(() => undefined);
      await server.close();
    })();
    const timeout = new Promise<'timeout'>((r) => setTimeout(() => r('timeout'), 5000));
    if ((await Promise.race([polite, timeout])) === 'timeout') await server.kill();
    if (pid !== undefined) {
      try {
        process.kill(pid, 0);
        process.kill(pid, 'SIGKILL');
      } catch {
        // already gone
      }
    }
  };
  return {
    browser,
    async newPage(options) {
      const context = await browser.newContext(options);
      contexts.push(context);
      // Hermetic: only loopback answers; fonts, tag manager and the like fail at once.
      if (hermetic === 'route') {
        await context.route(
          (url) => !LOOPBACK_HOSTS.has(url.hostname),
          (route) => route.abort('internetdisconnected'),
        );
      }
      return context.newPage();
    },
    close,
  };
}

import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll } from 'vitest';
import { launchBrowser, type LaunchOptions, type RunningBrowser } from './browser';
import { startOpenIdProvider, type FakeOpenIdProvider } from './openid-provider';
import { freePort, startServer, type RunningServer, type StartServerOptions } from './server';

/** The service and the browser one test file shares; filled in before its first test. */
export interface SuiteServices {
  server: RunningServer;
  /** Absent when the file asked for no browser. */
  chrome: RunningBrowser;
  /** The fake Google sign-in the service was pointed at, when the file asked for one. */
  provider: FakeOpenIdProvider;
  /**
   * Stops the service and starts it again on the same port and data folder, as a deployment
   * restarts; `server` then refers to the new process. Resolves to the moment the old process
   * was gone, before which any answer came from it. Only for a `restartable` suite.
   */
  restartServer(): Promise<number>;
}

export interface SuiteOptions extends Pick<StartServerOptions, 'args' | 'env' | 'timeoutMs'> {
  /** Whether the file drives pages; a file that only calls the service skips Chromium. */
  browser?: boolean;
  /** Chromium switches this file needs beyond the usual ones (e.g. a fake camera). */
  browserArgs?: string[];
  /** How the browser is kept off the internet; see `LaunchOptions`. */
  hermetic?: LaunchOptions['hermetic'];
  /** Starts a fake OpenID provider first and signs in with Google through it. */
  openIdProvider?: boolean;
  /** Keeps the port and the data folder across `restartServer()`. */
  restartable?: boolean;
}

/**
 * Starts one real service and one Chromium for the calling test file and stops both after its
 * last test, so that every file starts and stops them the same way. The two start side by
 * side: the browser does not need the service until the first test.
 */
export function sharedServiceAndBrowser(options: SuiteOptions = {}): SuiteServices {
  const { browser = true, browserArgs = [], hermetic, openIdProvider = false, restartable = false, ...serverOptions } = options;
  let fixedPlace: { port: number; dataDir: string } | undefined;

  const startService = async (): Promise<RunningServer> => {
    const args = [...(serverOptions.args ?? []), ...(suite.provider ? suite.provider.googleArgs() : [])];
    return startServer({ ...serverOptions, args, ...fixedPlace });
  };

  const suite: SuiteServices = {
    server: undefined as unknown as RunningServer,
    chrome: undefined as unknown as RunningBrowser,
    provider: undefined as unknown as FakeOpenIdProvider,
    async restartServer() {
      if (!fixedPlace) throw new Error('restartServer() needs sharedServiceAndBrowser({ restartable: true }).');
      await suite.server.stop();
      const stoppedAt = Date.now();
      suite.server = await startService();
      return stoppedAt;
    },
  };

  beforeAll(async () => {
    if (restartable) fixedPlace = { port: await freePort(), dataDir: await mkdtemp(join(tmpdir(), 'brisklane-e2e-')) };
    if (openIdProvider) suite.provider = await startOpenIdProvider();
    const [server, chrome] = await Promise.allSettled([
      startService(),
      browser ? launchBrowser({ extraArgs: browserArgs, hermetic }) : undefined,
    ]);
    if (server.status === 'fulfilled') suite.server = server.value;
    if (chrome.status === 'fulfilled' && chrome.value) suite.chrome = chrome.value;
    // afterAll still runs and stops whichever of the two did start.
    if (server.status === 'rejected') throw server.reason;
    if (chrome.status === 'rejected') throw chrome.reason;
  });

  afterAll(async () => {
    await suite.chrome?.close();
    await suite.server?.stop();
    await suite.provider?.stop();
    if (fixedPlace) await rm(fixedPlace.dataDir, { recursive: true, force: true });
  });

  return suite;
}

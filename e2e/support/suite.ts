import { afterAll, beforeAll } from 'vitest';
import { launchBrowser, type RunningBrowser } from './browser';
import { startServer, type RunningServer, type StartServerOptions } from './server';

/** The service and the browser one test file shares; filled in before its first test. */
export interface SuiteServices {
  server: RunningServer;
  chrome: RunningBrowser;
}

/**
 * Starts one real service and one Chromium for the calling test file and stops both after its
 * last test, so that every file starts and stops them the same way.
 */
export function sharedServiceAndBrowser(options?: StartServerOptions): SuiteServices {
  const suite = {} as SuiteServices;
  beforeAll(async () => {
    suite.server = await startServer(options);
    suite.chrome = await launchBrowser();
  });
  afterAll(async () => {
    await suite.chrome?.close();
    await suite.server?.stop();
  });
  return suite;
}

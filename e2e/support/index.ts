export { startServer, freePort, SERVER_BINARY, CLIENT_DIR, REPO_ROOT } from './server';
export type { RunningServer, StartServerOptions } from './server';
export { launchBrowser, CHROMIUM, CHROMIUM_ARGS } from './browser';
export type { RunningBrowser, LaunchOptions } from './browser';
export {
  PASSWORD,
  freshAddress,
  graphql,
  gql,
  registeredAccount,
  submitSignIn,
  signIn,
  mailedLink,
  confirmAddress,
} from './accounts';
export type { GraphqlAnswer, NewAccount } from './accounts';
export { sharedServiceAndBrowser } from './suite';
export { colleagues } from './colleagues';
export type { Colleagues } from './colleagues';
export type { SuiteOptions, SuiteServices } from './suite';

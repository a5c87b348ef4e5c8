import { lazyWithRetry } from '@/utils/startup/lazy-with-retry';
import { loadDashboardScreen } from './loaders';

// Every screen is its own chunk so that the sign-in page loads only what it shows.
export const SignIn = lazyWithRetry(() => import('./SignIn'));
export const ForgotPassword = lazyWithRetry(() => import('./ForgotPassword'));
export const RecoverPassword = lazyWithRetry(() => import('./RecoverPassword'));
export const SignupFinish = lazyWithRetry(() => import('./SignupFinish'));
export const VerifyEmail = lazyWithRetry(() => import('./VerifyEmail'));
export const Redirect = lazyWithRetry(() => import('./Redirect'));
export const SignupInvite = lazyWithRetry(() => import('./SignupInvite'));
export const SignupUser = lazyWithRetry(() => import('./SignupUser'));
export const Meetingroom = lazyWithRetry(() => import('./Meetingroom'));
export const ShareMedia = lazyWithRetry(() => import('./ShareMedia'));
export const ShareDoc = lazyWithRetry(() => import('./ShareDoc'));
export const DocEditor = lazyWithRetry(() => import('./DocEditor'));
export const Dashboard = lazyWithRetry(loadDashboardScreen);

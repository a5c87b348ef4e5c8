import { lazyWithRetry } from '@/utils/startup/lazy-with-retry';
import { loadDashboardScreen } from './loaders';

// Every screen is its own chunk so that the sign-in page loads only what it shows.
export const SignIn = lazyWithRetry(() => import('@/components/auth/Signin'));
export const ForgotPassword = lazyWithRetry(() => import('@/components/auth/ForgotPassword'));
export const RecoverPassword = lazyWithRetry(() => import('@/components/auth/UpdatePassword'));
export const SignupFinish = lazyWithRetry(() => import('@/components/auth/SignupFinish'));
export const VerifyEmail = lazyWithRetry(() => import('@/components/auth/VerifyEmail'));
export const Redirect = lazyWithRetry(() => import('@/components/auth/Redirect'));
export const SignupInvite = lazyWithRetry(() => import('@/components/auth/SignupInvite'));
export const SignupUser = lazyWithRetry(() => import('@/components/auth/SignupUser'));
export const Meetingroom = lazyWithRetry(() => import('./Meetingroom'));
export const ShareMedia = lazyWithRetry(() => import('./ShareMedia'));
export const ShareDoc = lazyWithRetry(() => import('./ShareDoc'));
export const DocEditor = lazyWithRetry(() => import('./DocEditor'));
export const Dashboard = lazyWithRetry(loadDashboardScreen);

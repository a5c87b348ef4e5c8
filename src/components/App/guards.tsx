import type { ReactNode } from 'react';
import { Navigate, useLocation } from 'react-router-dom';
import { getCookie } from '@/utils/helpers/get-cookie';
import { isMobile } from '@/utils/helpers/platform-detection';

/** Signed in, as far as routing is concerned: the service's `user` cookie is present. */
export function isAuthenticated(): boolean {
  return getCookie('user') !== undefined;
}

/** Redirects keep the query (invite codes, `t`, `thread`) and replace the history entry. */
export function KeepQueryNavigate({ to }: { to: string }) {
  const { search } = useLocation();
  return <Navigate to={`${to}${search}`} replace />;
}

/** Sign-in and sign-up pages: a signed-in desktop user goes to the workspace instead. */
export function SignedOutOnly({ children }: { children: ReactNode }) {
  if (isAuthenticated() && !isMobile()) return <KeepQueryNavigate to="/" />;
  return <>{children}</>;
}

export function RequireAuth({ children }: { children: ReactNode }) {
  if (!isAuthenticated()) return <KeepQueryNavigate to="/signin" />;
  return <>{children}</>;
}

export function RootRedirect() {
  if (isMobile()) return <KeepQueryNavigate to="/redirect" />;
  return <KeepQueryNavigate to={isAuthenticated() ? '/overview' : '/signin'} />;
}

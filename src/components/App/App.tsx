import { Suspense, useEffect, type ReactNode } from 'react';
import { Route, Routes, useLocation } from 'react-router-dom';
import * as Screens from '@/components/AppScreens';
import { trackPageView } from '@/utils/startup/analytics';
import { getPageTitle, isDashboardRoute } from '@/utils/startup/routes';
import { KeepQueryNavigate, RequireAuth, RootRedirect, SignedOutOnly } from './guards';

export interface AppProps {
  /** Ends the loading screen; dashboard routes leave it to the dashboard's ReadySignal. */
  onReady(): void;
}

function ScreenSkeleton() {
  return <div data-skeleton="" aria-busy="true" style={{ minHeight: '100vh' }} />;
}

const screen = (node: ReactNode) => <Suspense fallback={<ScreenSkeleton />}>{node}</Suspense>;
const signedOut = (node: ReactNode) => <SignedOutOnly>{screen(node)}</SignedOutOnly>;

export function App({ onReady }: AppProps) {
  const { pathname } = useLocation();

  useEffect(() => {
    trackPageView(pathname, getPageTitle(pathname));
    if (!isDashboardRoute(pathname)) onReady();
  }, [pathname, onReady]);

  const dashboard = screen(<Screens.Dashboard onReady={onReady} />);
  return (
    <Routes>
      <Route path="/signin" element={signedOut(<Screens.SignIn />)} />
      <Route path="/signup/forgot" element={signedOut(<Screens.ForgotPassword />)} />
      <Route path="/signup/recover" element={signedOut(<Screens.RecoverPassword />)} />
      {/* Sign-up signs the new user in, and the mailed link is often opened in that same
          browser: both screens must show to a signed-in user too. */}
      <Route path="/signup/finish" element={screen(<Screens.SignupFinish />)} />
      <Route path="/signup/verify" element={screen(<Screens.VerifyEmail />)} />
      <Route path="/redirect" element={screen(<Screens.Redirect />)} />
      <Route path="/mobile" element={screen(<Screens.Redirect />)} />
      <Route path="/mobile/*" element={screen(<Screens.Redirect />)} />
      <Route path="/signup/invite/:project/:invited?" element={screen(<Screens.SignupInvite />)} />
      <Route path="/signup/user/p/:project/:invited?" element={screen(<Screens.SignupUser />)} />
      <Route path="/signup/user/u/:user" element={screen(<Screens.SignupUser />)} />
      <Route path="/signup/user/i/:invited" element={screen(<Screens.SignupUser />)} />
      <Route path="/signup/user" element={screen(<Screens.SignupUser />)} />
      <Route path="/meetingroom/:meetingroom" element={screen(<Screens.Meetingroom />)} />
      <Route path="/share/media/:fileId" element={screen(<Screens.ShareMedia />)} />
      <Route path="/share/doc/:docId" element={screen(<Screens.ShareDoc />)} />
      <Route path="/doceditor/:docId?" element={screen(<Screens.DocEditor onReady={onReady} />)} />
      <Route path="/chats/:chatid?" element={dashboard} />
      <Route path="/:project/:category?/:id?/d/:id2" element={dashboard} />
      <Route path="/:project/:category?/:id?/:id2?" element={<RequireAuth>{dashboard}</RequireAuth>} />
      <Route path="/" element={<RootRedirect />} />
      <Route path="*" element={<KeepQueryNavigate to="/" />} />
    </Routes>
  );
}

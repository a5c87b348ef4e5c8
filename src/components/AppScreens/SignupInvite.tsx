import { ScreenPlaceholder } from './ScreenPlaceholder';

export default function SignupInvite() {
  return <ScreenPlaceholder screen="signup-invite" titleKey="screens.signupInvite" fallback="Accept invitation" />;
}

import { ScreenPlaceholder } from './ScreenPlaceholder';

export default function SignupFinish() {
  return <ScreenPlaceholder screen="signup-finish" titleKey="screens.signupFinish" fallback="Sign-up finished" />;
}

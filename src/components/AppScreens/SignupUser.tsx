import { ScreenPlaceholder } from './ScreenPlaceholder';

export default function SignupUser() {
  return <ScreenPlaceholder screen="signup-user" titleKey="screens.signupUser" fallback="Sign up" />;
}

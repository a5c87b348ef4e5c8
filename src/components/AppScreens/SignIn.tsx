import { ScreenPlaceholder } from './ScreenPlaceholder';

export default function SignIn() {
  return <ScreenPlaceholder screen="signin" titleKey="screens.signin" fallback="Sign in" />;
}

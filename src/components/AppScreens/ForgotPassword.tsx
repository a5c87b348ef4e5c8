import { ScreenPlaceholder } from './ScreenPlaceholder';

export default function ForgotPassword() {
  return <ScreenPlaceholder screen="forgot-password" titleKey="screens.forgotPassword" fallback="Forgot password" />;
}

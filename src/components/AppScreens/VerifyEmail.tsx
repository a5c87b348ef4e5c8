import { ScreenPlaceholder } from './ScreenPlaceholder';

export default function VerifyEmail() {
  return <ScreenPlaceholder screen="verify-email" titleKey="screens.verifyEmail" fallback="Verify your e-mail" />;
}

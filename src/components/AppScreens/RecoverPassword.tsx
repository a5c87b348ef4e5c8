import { ScreenPlaceholder } from './ScreenPlaceholder';

export default function RecoverPassword() {
  return <ScreenPlaceholder screen="recover-password" titleKey="screens.recoverPassword" fallback="Set a new password" />;
}

import { ScreenPlaceholder } from './ScreenPlaceholder';

export default function Redirect() {
  return <ScreenPlaceholder screen="redirect" titleKey="screens.redirect" fallback="Continue in the app" />;
}

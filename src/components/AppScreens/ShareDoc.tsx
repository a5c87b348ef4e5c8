import { ScreenPlaceholder } from './ScreenPlaceholder';

export default function ShareDoc() {
  return <ScreenPlaceholder screen="share-doc" titleKey="screens.shareDoc" fallback="Shared document" />;
}

import { ScreenPlaceholder } from './ScreenPlaceholder';

export default function ShareMedia() {
  return <ScreenPlaceholder screen="share-media" titleKey="screens.shareMedia" fallback="Shared file" />;
}

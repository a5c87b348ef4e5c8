import { ScreenPlaceholder } from '@/components/AppScreens/ScreenPlaceholder';
import { useParams } from '@/hooks/use-params-wrapper';

export default function Files() {
  const { project, id, id2, chatid } = useParams();
  const detail = [project ?? 'overview', id, id2, chatid].filter(Boolean).join(' / ');
  return <ScreenPlaceholder screen="files" titleKey="screens.files" fallback="Files" detail={detail} />;
}

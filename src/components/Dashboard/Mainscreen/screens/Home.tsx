import { ScreenPlaceholder } from '@/components/AppScreens/ScreenPlaceholder';
import { useParams } from '@/hooks/use-params-wrapper';

export default function Home() {
  const { project, id, id2, chatid } = useParams();
  const detail = [project ?? 'overview', id, id2, chatid].filter(Boolean).join(' / ');
  return <ScreenPlaceholder screen="home" titleKey="screens.home" fallback="Home" detail={detail} />;
}

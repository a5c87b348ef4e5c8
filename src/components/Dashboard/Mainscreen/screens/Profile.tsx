import { ScreenPlaceholder } from '@/components/AppScreens/ScreenPlaceholder';
import { useParams } from '@/hooks/use-params-wrapper';
import { profileTabFor } from '../../dashboard-route';
import { Agents } from '../Profile/Agents';

export default function Profile() {
  const { project, id, id2, chatid } = useParams();
  if (profileTabFor(id) === 'agents') return <Agents />;
  const detail = [project ?? 'overview', id, id2, chatid].filter(Boolean).join(' / ');
  return <ScreenPlaceholder screen="profile" titleKey="screens.profile" fallback="Profile" detail={detail} />;
}

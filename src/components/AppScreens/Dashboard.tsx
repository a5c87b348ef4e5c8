import { useParams } from 'react-router-dom';
import { ReadySignal } from '@/components/App/ReadySignal';
import { ScreenPlaceholder } from './ScreenPlaceholder';

export interface DashboardProps {
  onReady(): void;
}

export default function Dashboard({ onReady }: DashboardProps) {
  const { project, category, id, id2, chatid } = useParams();
  const chats = chatid !== undefined || window.location.pathname.startsWith('/chats');
  const detail = [project, category, id, id2 && `d/${id2}`, chatid].filter(Boolean).join(' / ');
  return (
    <>
      {chats ? (
        <ScreenPlaceholder screen="chats" titleKey="screens.chats" fallback="Chats" detail={detail} />
      ) : project === 'overview' ? (
        <ScreenPlaceholder screen="overview" titleKey="screens.overview" fallback="Overview" detail={detail} />
      ) : (
        <ScreenPlaceholder screen="space" titleKey="screens.space" fallback="Space" detail={detail} />
      )}
      <ReadySignal onReady={onReady} />
    </>
  );
}

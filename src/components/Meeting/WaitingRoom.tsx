import { useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router-dom';
import { useInvitationData } from '@/hooks/invitations';

export interface WaitingRoomProps {
  meetingroomId: string;
  extenalInvitationId: string;
  name: string;
  onJoinApproved: () => void;
}

/** A guest's wait for a member's answer; joins once, the moment the request is accepted. */
export function WaitingRoom({ meetingroomId, extenalInvitationId, name, onJoinApproved }: WaitingRoomProps) {
  const { t } = useTranslation('global');
  const navigate = useNavigate();
  const { invited } = useInvitationData({ meetingroomId });
  const mine = invited.find((request) => request.id === extenalInvitationId);
  const joined = useRef(false);
  useEffect(() => {
    if (mine?.state === 'accepted' && !joined.current) {
      joined.current = true;
      onJoinApproved();
    }
  }, [mine?.state, onJoinApproved]);
  if (mine?.state === 'rejected') {
    return (
      <section className="bl-waiting-room" data-state="rejected">
        <h2>{t('meeting_room.access_denied')}</h2>
        <p>{t('meeting_room.declined')}</p>
        <p>{t('meeting_room.participant_declined')}</p>
        <p>{t('meeting_room.collaborate')}</p>
        <button type="button" className="bl-primary" onClick={() => navigate('/signup/user')}>
          {t('meeting_room.sign_up')}
        </button>
      </section>
    );
  }
  return (
    <section className="bl-waiting-room" data-state="pending">
      <h2>{t('meeting_room.access_requested')}</h2>
      <p>{t('meeting_room.waiting_for_host')}</p>
      <p>{t('meeting_room.hi', { name: mine?.name || name || t('meeting_room.guest') })}</p>
      <p className="bl-live-dot">{t('meeting_room.pending_approval')}</p>
      <p>{t('meeting_room.updates_automatically')}</p>
    </section>
  );
}

import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useInvitationActions, useInvitationData, useInvitationSubscription } from '@/hooks/invitations';
import { sound } from '@/js/sounds/sound';
import { hasUserCookie } from '@/utils/apollo/session-cookies';
import { requestAge } from './meeting-grid';

/** Cards for guests waiting to join, each with Reject and Accept; for signed-in people only. */
export function InvitationNotifications({ meetingroomId }: { meetingroomId: string }) {
  const { t } = useTranslation('global');
  const signedIn = hasUserCookie();
  const { pending } = useInvitationData({ meetingroomId, skip: !signedIn });
  const { acceptInvitation, rejectInvitation } = useInvitationActions({ meetingroomId });
  // Answered here: hidden at once, before the service's answer comes back.
  const [answered, setAnswered] = useState<ReadonlySet<string>>(() => new Set());
  const answeredNow = useRef(answered);
  useEffect(() => {
    answeredNow.current = answered;
  }, [answered]);
  const [busy, setBusy] = useState<string | null>(null);
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), 30_000);
    return () => clearInterval(timer);
  }, []);
  useInvitationSubscription({
    meetingroomId,
    skip: !signedIn,
    onInvitationUpdate: (request) => {
      if (request.state === 'pending' && !answeredNow.current.has(request.id)) sound('notification');
    },
  });
  if (!signedIn) return null;
  const answer = async (id: string, accept: boolean) => {
    setAnswered((current) => new Set(current).add(id));
    setBusy(id);
    await (accept ? acceptInvitation(id) : rejectInvitation(id));
    setBusy(null);
  };
  const waiting = pending.filter((request) => !answered.has(request.id));
  return (
    <div className="bl-meeting-requests">
      {waiting.map((request) => {
        const age = requestAge(request.createdAt, now);
        return (
          <div key={request.id} className="bl-meeting-request" data-request={request.id}>
            <strong>{request.name}</strong>
            <span>
              {t('meeting_room.wants_to_join')}
              {t(age.key, { count: age.count })}
            </span>
            <div>
              <button type="button" disabled={busy === request.id} onClick={() => void answer(request.id, false)}>
                {t('meeting_room.reject')}
              </button>
              <button
                type="button"
                className="bl-primary"
                disabled={busy === request.id}
                onClick={() => void answer(request.id, true)}
              >
                {t('meeting_room.accept')}
              </button>
            </div>
          </div>
        );
      })}
    </div>
  );
}

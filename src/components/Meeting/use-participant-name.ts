import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { useUsers } from '@/hooks/users';
import { useMeetingStore } from '@/components/stores';
import { hasUserCookie } from '@/utils/apollo/session-cookies';

/** The label of an attendee: "You", a member's name, else the guest's name. */
export function useParticipantName() {
  const { t } = useTranslation('global');
  const { users } = useUsers({ skip: !hasUserCookie() });
  const self = useMeetingStore((s) => s.videocall?.attendee?.attendeeId);
  const roster = useMeetingStore((s) => s.roster);
  return useCallback(
    (attendeeId: string, tileId?: number) => {
      if (attendeeId === self) return t('meeting_room.you');
      const external = roster[attendeeId]?.externalUserId;
      const member = external ? users.find((u) => u.id === external) : undefined;
      if (member) return [member.firstname, member.lastname].filter(Boolean).join(' ') || member.email || external || '';
      return external || t('meeting_room.participant', { id: tileId ?? attendeeId });
    },
    [roster, self, t, users],
  );
}

import { useEffect } from 'react';
import { useTranslation } from 'react-i18next';
import { useApolloClient } from '@apollo/client/react';
import { useMeetingStore } from '@/components/stores';
import { useMeeting } from '@/hooks/meetings';
import { useUsers } from '@/hooks/users';
import { GET_VIDEOCALLS } from '@/js/queries';
import { sound, stop } from '@/js/sounds/sound';
import type { Videocall } from '@/js/types';
import { readSessionUser } from '@/utils/apollo/session-cookies';
import { Avatar } from '../Avatar';
import { joinNames } from '@/components/Meeting/meeting-grid';
import { MeetingControls } from '@/components/Meeting/MeetingControls';
import { ParticipantTile } from '@/components/Meeting/ParticipantTile';
import { RemoteAudio } from '@/components/Meeting/RemoteAudio';
import { useLeaveCall } from '@/components/Meeting/use-leave-call';
import '@/components/Meeting/meeting.css';

const RING_MS = 5000;

/** The incoming-call card: rings for five seconds, then waits quietly for Join or Decline. */
function Preview({ call }: { call: Videocall }) {
  const { t } = useTranslation('global');
  const client = useApolloClient();
  const { joinVideocall, leaveVideocall } = useMeeting();
  const { resolveUsers } = useUsers();
  const me = readSessionUser()?.id;
  const people = resolveUsers(call.users ?? []).filter((u) => u.id !== me);
  const names = people.map((u) => u.firstname || u.email || '');
  useEffect(() => {
    sound('ringing');
    const timer = setTimeout(stop, RING_MS);
    return () => {
      clearTimeout(timer);
      stop();
    };
  }, []);
  const join = async () => {
    stop();
    const joined = await joinVideocall({ videocall: call.id }).catch(() => null);
    if (joined)
      await useMeetingStore
        .getState()
        .initializeMeeting(joined, true, true)
        .catch((error: unknown) => console.error('Failed to join videocall:', error));
  };
  const decline = async () => {
    stop();
    client.cache.updateQuery<{ getVideocalls: Videocall[] | null }>({ query: GET_VIDEOCALLS }, (list) =>
      list ? { getVideocalls: (list.getVideocalls ?? []).filter((c) => c.id !== call.id) } : list,
    );
    if ((call.users ?? []).some((u) => u.id === me)) {
      await leaveVideocall({ videocall: call.id });
      await useMeetingStore.getState().leaveMeeting();
    }
  };
  return (
    <div className="bl-call-widget" data-call-card="">
      <strong>{t('meeting_room.incoming')}</strong>
      <span>
        {t('meeting_room.join_call_with', { names: joinNames(names, t('meeting_room.and'), t('meeting_room.and_last')) })}
      </span>
      <div style={{ display: 'flex', gap: 4 }}>
        {people.slice(0, 3).map((u) => (
          <Avatar key={u.id} picture={u.profileImg} name={u.firstname} fallback={u.email ?? '?'} />
        ))}
        {people.length > 3 && <Avatar name={`+${people.length - 3}`} fallback={`+${people.length - 3}`} />}
      </div>
      <div style={{ display: 'flex', gap: 8 }}>
        <button type="button" className="bl-primary" onClick={() => void join()}>
          {t('meeting_room.join')}
        </button>
        <button type="button" onClick={() => void decline()}>
          {t('meeting_room.decline')}
        </button>
      </div>
    </div>
  );
}

/** The inline call panel: the call's videos in a strip, compact controls and leave. */
function InlineCall() {
  const { t } = useTranslation('global');
  const call = useMeetingStore((s) => s.videocall);
  const tiles = useMeetingStore((s) => s.tiles);
  const levels = useMeetingStore((s) => s.audioLevels);
  const leave = useLeaveCall();
  return (
    <div className="bl-call-widget" data-call-panel="">
      <strong>{t('meeting_room.meeting')}</strong>
      <span>{call?.name || t('meeting_room.meeting')}</span>
      <RemoteAudio />
      <div className="bl-call-strip">
        {tiles.length === 0 && <span>{t('meeting_room.no_video_yet')}</span>}
        {tiles.map((tile) => (
          <ParticipantTile
            key={`${tile.tileId}`}
            attendeeId={tile.attendeeId}
            name=""
            tile={tile}
            level={levels[tile.attendeeId] ?? 0}
          />
        ))}
      </div>
      <MeetingControls compact onLeave={() => void leave()} />
    </div>
  );
}

/** The sidebar's call widget: nothing without calls, else the first call's card or panel. */
export function Call() {
  const { videocalls } = useMeeting();
  const status = useMeetingStore((s) => s.status);
  const joined = useMeetingStore((s) => s.videocall);
  const call = videocalls[0];
  if (joined && !joined.meetingroom && status !== 'preview') return <InlineCall />;
  if (!call) return null;
  return status === 'preview' ? <Preview call={call} /> : <InlineCall />;
}

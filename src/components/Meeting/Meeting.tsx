import { useCallback, useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useMutation, useQuery } from '@apollo/client/react';
import { useParams } from 'react-router-dom';
import { useMeetingStore } from '@/components/stores';
import { useMeeting } from '@/hooks/meetings';
import { useCopyLink } from '@/hooks/use-copy-link';
import { GET_EVENT, GET_MEETINGROOM, GET_TEAMS, SET_INVITED } from '@/js/queries';
import type { EventType, Team } from '@/js/types';
import { hasUserCookie, readSessionUser } from '@/utils/apollo/session-cookies';
import { readGuestRequest, writeGuestRequest } from './guest-request-storage';
import { LiveRoom } from './LiveRoom';
import { MeetingControls } from './MeetingControls';
import { WaitingRoom } from './WaitingRoom';
import './meeting.css';

/** The meeting-room page: the lobby with camera preview, the guest's wait, then the live room. */
export default function Meeting() {
  const { t, i18n } = useTranslation('global');
  const { meetingroom: roomId = '' } = useParams();
  const signedIn = hasUserCookie();
  const store = useMeetingStore();
  const { joinVideocall } = useMeeting();
  const { copyLink } = useCopyLink();
  const preview = useRef<HTMLVideoElement>(null);
  const [externalUserName, setExternalUserName] = useState('');
  const [extenalInvitationId, setInvitationId] = useState<string | null>(() => readGuestRequest(roomId));

  const { data: roomData } = useQuery<{ getMeetingroom: { id: string; team?: { id: string } | null } | null }>(GET_MEETINGROOM, {
    variables: { meetingroom: roomId },
    skip: !roomId,
  });
  const { data: teamsData } = useQuery<{ getTeams: Team[] | null }>(GET_TEAMS, { skip: !signedIn });
  const { data: eventData } = useQuery<{ getEvent: EventType | null }>(GET_EVENT, {
    variables: { meet: roomId },
    skip: !signedIn || !roomId,
  });
  const [setInvited] = useMutation<{ setInvited: { id: string; name?: string | null } | null }>(SET_INVITED);

  const roomTeam = roomData?.getMeetingroom?.team?.id;
  const isMember = signedIn && Boolean(roomTeam) && (teamsData?.getTeams ?? []).some((team) => team.id === roomTeam);

  const { initializeDevices, setLocalVideoElement } = store;
  useEffect(() => {
    setLocalVideoElement(preview.current);
    void initializeDevices();
    return () => setLocalVideoElement(null);
  }, [initializeDevices, setLocalVideoElement]);

  const startCall = useCallback(
    async (name: string) => {
      const { status, isAudioEnabled, isVideoEnabled, setStatus, initializeMeeting } = useMeetingStore.getState();
      if (status !== 'preview') return;
      setStatus('joining');
      try {
        const call = await joinVideocall({ meetingroom: roomId, externalUserName: name || undefined });
        if (!call) {
          setStatus('preview');
          return;
        }
        setLocalVideoElement(null);
        await initializeMeeting(call, isAudioEnabled, isVideoEnabled);
      } catch (error) {
        console.error('Failed to join videocall:', error);
        useMeetingStore.getState().setStatus('preview');
      }
    },
    [joinVideocall, roomId, setLocalVideoElement],
  );

  const handleJoinMeeting = async () => {
    if (!roomId || store.status !== 'preview') return;
    if (isMember) return startCall(readSessionUser()?.email ?? '');
    const name = externalUserName.trim();
    if (!name) return;
    // Everyone outside the room's team asks first and joins once a member lets them in.
    const result = await setInvited({ variables: { meetingroom: roomId, name } }).catch((error: unknown) => {
      console.error('Failed to request access:', error);
      return null;
    });
    const id = result?.data?.setInvited?.id;
    if (!id) return;
    writeGuestRequest(roomId, id);
    setInvitationId(id);
  };

  if (store.status === 'live' && store.videocall) return <LiveRoom meetingRoomPage />;

  const event = eventData?.getEvent;
  const title = event?.title || store.videocall?.name || t('meeting_room.video_meeting');
  const start = event?.startDate ? new Date(event.startDate) : null;
  const self = store.videocall?.attendee?.attendeeId;
  const peersInCall = Object.keys(store.roster).filter((id) => id !== self).length;
  const address = `${window.location.origin}/meetingroom/${roomId}`;
  const busy = store.status !== 'preview';

  return (
    <main className="bl-meeting-lobby" data-screen="meetingroom">
      <section className="bl-lobby-preview">
        <video ref={preview} autoPlay playsInline muted className="bl-mirrored" hidden={!store.isVideoEnabled} />
        {!store.isVideoEnabled && (
          <div className="bl-camera-off">
            <strong>{t('meeting_room.camera_off')}</strong>
            <span>{t('meeting_room.camera_off_hint')}</span>
            <span className="bl-mic-badge">
              {t(store.isAudioEnabled ? 'meeting_room.microphone_on' : 'meeting_room.microphone_muted')}
            </span>
          </div>
        )}
        <div className="bl-lobby-toolbar">
          <MeetingControls compact />
        </div>
      </section>
      <section className="bl-lobby-side">
        <h1>{title}</h1>
        {start && (
          <p>
            {start.toLocaleDateString(i18n.language, { weekday: 'short', month: 'short', day: 'numeric' })}{' '}
            {start.toLocaleTimeString(i18n.language, { hour: 'numeric', minute: '2-digit' })}
          </p>
        )}
        {peersInCall > 0 && (
          <p className="bl-live-dot">
            {peersInCall === 1 ? t('meeting_room.one_person_in_call') : t('meeting_room.people_in_call', { count: peersInCall })}
          </p>
        )}
        {extenalInvitationId && !isMember ? (
          <WaitingRoom
            meetingroomId={roomId}
            extenalInvitationId={extenalInvitationId}
            name={externalUserName}
            onJoinApproved={() => void startCall(externalUserName)}
          />
        ) : isMember ? (
          <button type="button" className="bl-primary" disabled={busy} onClick={() => void handleJoinMeeting()}>
            {busy ? t('meeting_room.joining') : t('meeting_room.join_meeting')}
          </button>
        ) : (
          <form
            onSubmit={(e) => {
              e.preventDefault();
              void handleJoinMeeting();
            }}
          >
            <p>{t('meeting_room.guest_notice')}</p>
            <label>
              {t('meeting_room.your_name')}
              <input
                value={externalUserName}
                placeholder={t('meeting_room.name_placeholder')}
                onChange={(e) => setExternalUserName(e.target.value)}
              />
            </label>
            <button type="submit" className="bl-primary" disabled={!externalUserName.trim() || busy}>
              {busy ? t('meeting_room.requesting') : t('meeting_room.request_access')}
            </button>
          </form>
        )}
        <div className="bl-lobby-address">
          <code>{address}</code>
          <button type="button" onClick={() => void copyLink(address)}>
            {t('meeting_room.copy_link')}
          </button>
        </div>
      </section>
    </main>
  );
}

import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useMeetingStore } from '@/components/stores';
import { useCopyLink } from '@/hooks/use-copy-link';
import { InvitationNotifications } from './InvitationNotifications';
import { MeetingControls } from './MeetingControls';
import { MeetingLayout } from './MeetingLayout';
import { callDuration } from './meeting-grid';
import { useLeaveCall } from './use-leave-call';

/** The live call: the participant grid, the footer with clock and controls, waiting guests. */
export function LiveRoom({ meetingRoomPage = false }: { meetingRoomPage?: boolean }) {
  const { t } = useTranslation('global');
  const videocall = useMeetingStore((s) => s.videocall);
  const isFullscreen = useMeetingStore((s) => s.isFullscreen);
  const toggleFullscreen = useMeetingStore((s) => s.toggleFullscreen);
  const initializeFullscreenListeners = useMeetingStore((s) => s.initializeFullscreenListeners);
  const leave = useLeaveCall({ meetingRoomPage });
  const { copyLink } = useCopyLink();
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), 1000);
    return () => clearInterval(timer);
  }, []);
  useEffect(() => initializeFullscreenListeners(), [initializeFullscreenListeners]);
  const chat = videocall?.project ?? videocall?.task ?? videocall?.privat ?? videocall?.meetingroom;
  if (!videocall || !chat) return null;
  return (
    <div className="bl-live-room" data-screen="live-room">
      <div className="bl-live-stage" onDoubleClick={() => isFullscreen && toggleFullscreen()}>
        <MeetingLayout />
      </div>
      <footer className="bl-live-footer">
        <span className="bl-live-clock" data-clock="">
          {callDuration(videocall.createdAt, now)}
        </span>
        <MeetingControls onLeave={() => void leave()} />
        <button type="button" className="bl-link-button" onClick={() => void copyLink(window.location.href)}>
          {t('meeting_room.copy_link')}
        </button>
      </footer>
      {videocall.meetingroom && <InvitationNotifications meetingroomId={videocall.meetingroom.id} />}
    </div>
  );
}

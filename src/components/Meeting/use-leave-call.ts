import { useCallback } from 'react';
import { useNavigate } from 'react-router-dom';
import { useMeetingStore, REJOIN_DELAY_MS } from '@/components/stores';
import { useMeeting } from '@/hooks/meetings';
import { stop } from '@/js/sounds/sound';

/** Leaves the session, then (500 ms later) the call on the service; a meeting-room page closes. */
export function useLeaveCall({ meetingRoomPage = false }: { meetingRoomPage?: boolean } = {}) {
  const { leaveVideocall } = useMeeting();
  const navigate = useNavigate();
  return useCallback(async () => {
    stop();
    const call = useMeetingStore.getState().videocall;
    await useMeetingStore.getState().leaveMeeting();
    if (call) {
      await new Promise((resolve) => setTimeout(resolve, REJOIN_DELAY_MS));
      await leaveVideocall({ videocall: call.id }).catch((error: unknown) =>
        console.error('Error leaving videocall on server:', error),
      );
    }
    if (!meetingRoomPage) return;
    window.close();
    setTimeout(() => {
      if (!window.closed) navigate('/signin');
    }, 100);
  }, [leaveVideocall, meetingRoomPage, navigate]);
}

import { useEffect, useState } from 'react';
import * as Y from 'yjs';
import { WebsocketProvider } from 'y-websocket';
import { useCurrentUser } from '@/hooks/users/use-current-user';
import type { User } from '@/js/types';
import { getCookie } from '@/utils/helpers/get-cookie';
import { refreshToken } from '@/utils/apollo/refresh-token';
import { WS_ACCESS_TOKEN_COOKIE } from '@/utils/apollo/session-cookies';
import { config } from '@/utils/startup/config';
import { SYNC_TIMEOUT_MS, collaborationEndpoint } from './collaboration';
import { followRoomSession } from './room-session';

/** The session's socket token as it stands now; it changes every time the session is renewed. */
function readRoomToken(): string | undefined {
  const token = getCookie(WS_ACCESS_TOKEN_COOKIE);
  return token ? decodeURIComponent(token) : undefined;
}

export interface YjsConnection {
  provider?: WebsocketProvider;
  doc?: Y.Doc;
  user?: User;
  isConnected: boolean;
  isSynced: boolean;
  /** The room refused this session and will not be tried again without a new sign-in. */
  isRefused: boolean;
}

interface Live {
  provider: WebsocketProvider;
  doc: Y.Doc;
}

/**
 * One Yjs document and sync provider for a room, live while the room and the signed-in user
 * stay the same; both are destroyed when either changes or the caller unmounts. Other tabs of
 * this browser editing the same room exchange changes directly over a broadcast channel.
 */
export function useYjsProvider(docId: string | null | undefined): YjsConnection {
  const { user } = useCurrentUser();
  const [live, setLive] = useState<Live>();
  const [isConnected, setConnected] = useState(false);
  const [isSynced, setSynced] = useState(false);
  const [isRefused, setRefused] = useState(false);

  useEffect(() => {
    if (!docId || !user) return;
    const token = readRoomToken();
    if (!token) {
      console.error('No authentication token found for Yjs connection');
      return;
    }
    const doc = new Y.Doc();
    const provider = new WebsocketProvider(collaborationEndpoint(config.wsCollaborationServer), docId, doc, {
      params: { token },
      connect: true,
    });
    let connected = false;
    const onStatus = ({ status }: { status: string }) => {
      connected = status === 'connected';
      setConnected(connected);
    };
    // The first sync ends the wait; an empty room, a slow server or a refused permission must
    // not keep the editor closed for good.
    const fallback = setTimeout(() => {
      if (connected) setSynced(true);
    }, SYNC_TIMEOUT_MS);
    const onSync = (synced: boolean) => {
      if (!synced) return;
      clearTimeout(fallback);
      setSynced(true);
    };
    // A refused permission is logged by the provider itself; the fallback above still opens
    // the editor once the socket has been connected long enough.
    provider.on('status', onStatus);
    provider.on('sync', onSync);
    const stopFollowing = followRoomSession(provider, {
      readToken: readRoomToken,
      refresh: refreshToken,
      onRefused: setRefused,
    });
    // The pair lives exactly as long as this effect: publishing it from here is the point.
    // eslint-disable-next-line react-hooks/set-state-in-effect
    setLive({ provider, doc });
    return () => {
      clearTimeout(fallback);
      stopFollowing();
      provider.disconnect();
      provider.destroy();
      doc.destroy();
      setLive(undefined);
      setConnected(false);
      setSynced(false);
      setRefused(false);
    };
  }, [docId, user]);

  return { provider: live?.provider, doc: live?.doc, user, isConnected, isSynced, isRefused };
}

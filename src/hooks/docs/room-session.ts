// The room's socket carries the session token in its address, and the token expires within
// minutes while the session itself is renewed. The provider builds its address from `params`
// on every attempt, so the token is put there before each one.

/** Close code of a room that refused the token. */
export const ROOM_CLOSE_UNAUTHORIZED = 4401;

/** The part of the sync provider this rule drives. */
export interface RoomSocket {
  params: Record<string, string>;
  connect(): void;
  on(event: 'connection-close', listener: () => void): void;
  on(event: 'closed', listener: (event: { code: number; reason: string }) => void): void;
  on(event: 'sync', listener: (synced: boolean) => void): void;
  off(event: 'connection-close', listener: () => void): void;
  off(event: 'closed', listener: (event: { code: number; reason: string }) => void): void;
  off(event: 'sync', listener: (synced: boolean) => void): void;
}

export interface RoomSession {
  /** The current `ws-access-token`, decoded; undefined when signed out. */
  readToken(): string | undefined;
  /** Renews the session cookies; rejects when the session is over. */
  refresh(): Promise<void>;
  /** The room stays closed: the editor must say so instead of waiting for ever. */
  onRefused(refused: boolean): void;
}

/**
 * Keeps the provider's token the current cookie on every reconnection. A refused token (the
 * provider then stops trying) renews the session once and connects again; a second refusal
 * before the room synced, a failed renewal, or any other refusal leaves the room refused.
 * Returns the function that stops following.
 */
export function followRoomSession(socket: RoomSocket, session: RoomSession): () => void {
  let renewedSinceSync = false;
  let stopped = false;

  const useCurrentToken = () => {
    const token = session.readToken();
    if (token) socket.params.token = token;
  };
  // The room accepts or refuses a token only after the socket opened, so a renewal counts as
  // spent until the room has actually synced.
  const onSync = (synced: boolean) => {
    if (!synced) return;
    renewedSinceSync = false;
    session.onRefused(false);
  };
  const onClosed = ({ code }: { code: number }) => {
    if (code !== ROOM_CLOSE_UNAUTHORIZED || renewedSinceSync) {
      session.onRefused(true);
      return;
    }
    renewedSinceSync = true;
    session.refresh().then(
      () => {
        if (stopped) return;
        useCurrentToken();
        socket.connect();
      },
      () => {
        if (!stopped) session.onRefused(true);
      },
    );
  };

  socket.on('connection-close', useCurrentToken);
  socket.on('closed', onClosed);
  socket.on('sync', onSync);
  return () => {
    stopped = true;
    socket.off('connection-close', useCurrentToken);
    socket.off('closed', onClosed);
    socket.off('sync', onSync);
  };
}

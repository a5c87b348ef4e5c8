import { describe, expect, it, vi } from 'vitest';
import { ROOM_CLOSE_UNAUTHORIZED, followRoomSession, type RoomSocket } from './room-session';

type Listener = (...args: never[]) => void;

function fakeSocket() {
  const listeners = new Map<string, Set<Listener>>();
  const socket = {
    params: { token: 'old' } as Record<string, string>,
    connect: vi.fn(),
    on: (event: string, listener: Listener) => {
      if (!listeners.has(event)) listeners.set(event, new Set());
      listeners.get(event)?.add(listener);
    },
    off: (event: string, listener: Listener) => listeners.get(event)?.delete(listener),
    emit: (event: string, ...args: unknown[]) => listeners.get(event)?.forEach((l) => (l as (...a: unknown[]) => void)(...args)),
  };
  return socket as typeof socket & RoomSocket;
}

function follow(refresh: () => Promise<void> = () => Promise.resolve()) {
  const socket = fakeSocket();
  let cookie = 'old';
  const refused: boolean[] = [];
  const stop = followRoomSession(socket, {
    readToken: () => cookie,
    refresh: vi.fn(async () => {
      await refresh();
      cookie = 'renewed';
    }),
    onRefused: (value) => refused.push(value),
  });
  return { socket, refused, stop, setCookie: (value: string) => (cookie = value) };
}

const refusedToken = { code: ROOM_CLOSE_UNAUTHORIZED, reason: 'Token expired or invalid' };

describe('the room socket and the session token', () => {
  it('reconnects with the cookie as it is at the time of each attempt', () => {
    const { socket, setCookie } = follow();
    setCookie('renewed-by-graphql');
    socket.emit('connection-close');
    expect(socket.params.token).toBe('renewed-by-graphql');
    expect(socket.params.token).not.toContain('%');
  });

  it('renews a refused token once and connects again with the new one', async () => {
    const { socket, refused } = follow();
    socket.emit('closed', refusedToken);
    await vi.waitFor(() => expect(socket.connect).toHaveBeenCalledTimes(1));
    expect(socket.params.token).toBe('renewed');
    expect(refused).toEqual([]);

    // Refused again before the room synced: the session cannot open it, and the user hears so.
    socket.emit('closed', refusedToken);
    expect(refused).toEqual([true]);
    expect(socket.connect).toHaveBeenCalledTimes(1);

    // A later sync means the renewal worked; the next expiry may renew again.
    socket.emit('sync', true);
    expect(refused).toEqual([true, false]);
    socket.emit('closed', refusedToken);
    await vi.waitFor(() => expect(socket.connect).toHaveBeenCalledTimes(2));
  });

  it.each([
    ['the renewal fails', refusedToken, () => Promise.reject(new Error('session over'))],
    ['the room forbids the user', { code: 4403, reason: 'No access to this room' }, undefined],
  ])('stays refused when %s', async (_case, close, refresh) => {
    const { socket, refused } = follow(refresh);
    socket.emit('closed', close);
    await vi.waitFor(() => expect(refused).toEqual([true]));
    expect(socket.connect).not.toHaveBeenCalled();
  });

  it('does nothing more once the room is left', async () => {
    const { socket, stop, refused } = follow();
    socket.emit('closed', refusedToken);
    stop();
    await new Promise((resolve) => setTimeout(resolve, 0));
    socket.emit('closed', refusedToken);
    expect(socket.connect).not.toHaveBeenCalled();
    expect(refused).toEqual([]);
  });
});

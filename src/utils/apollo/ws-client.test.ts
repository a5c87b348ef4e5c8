import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { baseRetryDelayMs, consumeImmediateRetry, retryDelayMs } from './ws-backoff';
import { createWsClient } from './ws-client';
import { refetchOnReconnect } from './client';

class FakeSocket {
  static CONNECTING = 0;
  static OPEN = 1;
  static CLOSING = 2;
  static CLOSED = 3;
  static instances: FakeSocket[] = [];
  readyState = FakeSocket.CONNECTING;
  protocol: string;
  sent: Array<{ type: string; payload?: unknown }> = [];
  onopen: ((event: unknown) => void) | null = null;
  onclose: ((event: unknown) => void) | null = null;
  onerror: ((event: unknown) => void) | null = null;
  onmessage: ((event: { data: string }) => void) | null = null;

  constructor(
    public url: string,
    protocol: string,
  ) {
    this.protocol = protocol;
    FakeSocket.instances.push(this);
  }
  send(data: string) {
    this.sent.push(JSON.parse(data));
  }
  close(code = 1000, reason = '') {
    if (this.readyState === FakeSocket.CLOSED) return;
    this.readyState = FakeSocket.CLOSED;
    this.onclose?.({ code, reason, wasClean: true });
  }
  /** The service accepts the connection. */
  async accept() {
    this.readyState = FakeSocket.OPEN;
    this.onopen?.({});
    await vi.advanceTimersByTimeAsync(0);
    this.onmessage?.({ data: JSON.stringify({ type: 'connection_ack' }) });
    await vi.advanceTimersByTimeAsync(0);
  }
  /** The connection drops without a close handshake. */
  drop() {
    this.readyState = FakeSocket.CLOSED;
    this.onclose?.({ code: 1006, reason: '', wasClean: false });
  }
}

const setCookie = (name: string, value: string) => (document.cookie = `${name}=${value}; path=/`);
const clearCookie = (name: string) => (document.cookie = `${name}=; path=/; expires=Thu, 01 Jan 1970 00:00:00 GMT`);
const USER = encodeURIComponent(JSON.stringify({ id: 'u1', email: 'a@b.c', teamId: 't1' }));

function subscribeThrough(onConnected = vi.fn()) {
  const client = createWsClient({ url: 'ws://service/graphql', onConnected, webSocketImpl: FakeSocket });
  const sink = { next: vi.fn(), error: vi.fn(), complete: vi.fn() };
  const dispose = client.subscribe({ query: 'subscription { subUser { id } }' }, sink);
  return { client, sink, dispose, onConnected };
}

describe('back-off schedule', () => {
  it('doubles from 1 s to a 30 s ceiling', () => {
    expect([0, 1, 2, 3, 4, 5, 6, 7, 20].map(baseRetryDelayMs)).toEqual([
      1000, 1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000,
    ]);
  });

  it.each([0, 3, 6])('stretches retry %i by a whole number of ms within 0 to 20 %%', (retries) => {
    const base = baseRetryDelayMs(retries);
    expect(retryDelayMs(retries, () => 0)).toBe(base);
    expect(retryDelayMs(retries, () => 0.999999)).toBe(base + Math.floor(base * 0.2));
    for (let i = 0; i < 200; i += 1) {
      const wait = retryDelayMs(retries);
      expect(Number.isInteger(wait)).toBe(true);
      expect(wait).toBeGreaterThanOrEqual(base);
      expect(wait).toBeLessThanOrEqual(base * 1.2);
    }
  });
});

describe('GraphQL WebSocket', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.spyOn(console, 'log').mockImplementation(() => {});
    vi.spyOn(Math, 'random').mockReturnValue(0);
    FakeSocket.instances = [];
    consumeImmediateRetry();
    setCookie('ws-access-token', 'tok123');
    setCookie('user', USER);
  });
  afterEach(() => {
    vi.useRealTimers();
    clearCookie('ws-access-token');
    clearCookie('user');
  });

  it('opens only for a subscription and sends both cookies as connection parameters', async () => {
    const client = createWsClient({ url: 'ws://service/graphql', onConnected: vi.fn(), webSocketImpl: FakeSocket });
    await vi.advanceTimersByTimeAsync(1000);
    expect(FakeSocket.instances).toHaveLength(0);

    client.subscribe({ query: 'subscription { subUser { id } }' }, { next() {}, error() {}, complete() {} });
    await vi.advanceTimersByTimeAsync(0);
    const socket = FakeSocket.instances[0];
    expect(socket.protocol).toBe('graphql-transport-ws');
    await socket.accept();
    expect(socket.sent[0]).toEqual({
      type: 'connection_init',
      payload: { authorization: 'Bearer tok123', user: USER },
    });
    expect(vi.mocked(console.log).mock.calls.map((call) => String(call[0]))).toEqual(
      expect.arrayContaining([expect.stringMatching(/WebSocket Connecting$/), expect.stringMatching(/WebSocket Opened$/)]),
    );
  });

  it('connects without parameters when signed out', async () => {
    clearCookie('ws-access-token');
    subscribeThrough();
    await vi.advanceTimersByTimeAsync(0);
    await FakeSocket.instances[0].accept();
    expect(FakeSocket.instances[0].sent[0]).toEqual({ type: 'connection_init' });
  });

  it('pings every 10 s', async () => {
    subscribeThrough();
    await vi.advanceTimersByTimeAsync(0);
    const socket = FakeSocket.instances[0];
    await socket.accept();
    await vi.advanceTimersByTimeAsync(9_999);
    expect(socket.sent.some((message) => message.type === 'ping')).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(socket.sent.some((message) => message.type === 'ping')).toBe(true);
  });

  it('reconnects after the back-off wait and reports every opening', async () => {
    const { onConnected } = subscribeThrough();
    await vi.advanceTimersByTimeAsync(0);
    await FakeSocket.instances[0].accept();
    expect(onConnected).toHaveBeenCalledTimes(1);

    FakeSocket.instances[0].drop();
    await vi.advanceTimersByTimeAsync(999);
    expect(FakeSocket.instances).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(FakeSocket.instances).toHaveLength(2);
    await FakeSocket.instances[1].accept();
    expect(onConnected).toHaveBeenCalledTimes(2);
  });

  it('skips the wait once after a click while disconnected', async () => {
    subscribeThrough();
    await vi.advanceTimersByTimeAsync(0);
    await FakeSocket.instances[0].accept();
    window.dispatchEvent(new MouseEvent('click'));
    FakeSocket.instances[0].drop();
    await vi.advanceTimersByTimeAsync(0);
    expect(FakeSocket.instances).toHaveLength(2);

    // The next drop waits again: the immediate retry was consumed.
    FakeSocket.instances[1].drop();
    await vi.advanceTimersByTimeAsync(500);
    expect(FakeSocket.instances).toHaveLength(2);
  });

  it.each(['focus', 'online', 'keydown'])('treats window %s as a sign to retry at once', async (event) => {
    subscribeThrough();
    await vi.advanceTimersByTimeAsync(0);
    await FakeSocket.instances[0].accept();
    FakeSocket.instances[0].drop();
    await vi.advanceTimersByTimeAsync(0);
    window.dispatchEvent(new Event(event));
    // The wait already started is not cut short; the following one is.
    await vi.advanceTimersByTimeAsync(1000);
    expect(FakeSocket.instances).toHaveLength(2);
    FakeSocket.instances[1].drop();
    await vi.advanceTimersByTimeAsync(0);
    expect(FakeSocket.instances).toHaveLength(3);
  });

  it('stays closed when the socket token is gone', async () => {
    const { sink } = subscribeThrough();
    await vi.advanceTimersByTimeAsync(0);
    await FakeSocket.instances[0].accept();
    clearCookie('ws-access-token');
    FakeSocket.instances[0].drop();
    await vi.advanceTimersByTimeAsync(120_000);
    expect(FakeSocket.instances).toHaveLength(1);
    expect(sink.error).toHaveBeenCalled();
  });
});

describe('refetch on reconnection', () => {
  it('ignores the first opening and refetches on every later one', () => {
    const refetch = vi.fn();
    const onConnected = refetchOnReconnect(refetch);
    onConnected();
    expect(refetch).not.toHaveBeenCalled();
    onConnected();
    onConnected();
    expect(refetch).toHaveBeenCalledTimes(2);
  });
});

/**
 * One participant's media session in a Janus VideoRoom room: publishes the local camera and
 * microphone under the seat the service handed out, and subscribes to every other publisher.
 * Loaded on demand (it pulls in janus-gateway), never on the sign-in route.
 */
import adapter from 'webrtc-adapter';
import Janus, { type JanusJS } from 'janus-gateway';

export interface SeatInfo {
  server: string;
  token: string;
  room: number;
  feed: number;
  display: string;
}

export interface SessionEvents {
  /** A participant (this one included) joined or left the room. */
  onPresence(attendeeId: string, present: boolean, externalUserId: string): void;
  /** A remote participant's track started or ended. */
  onRemoteTrack(attendeeId: string, track: MediaStreamTrack, on: boolean): void;
  /** The session stopped: `terminal` when it cannot come back (kicked, room gone, error). */
  onStopped(reason: string, terminal: boolean): void;
  /** Janus confirmed the join and the local media is flowing. */
  onStarted(): void;
}

export interface JanusSession {
  /** Replaces what this participant sends; null leaves that kind off. */
  replaceTrack(kind: 'audio' | 'video', track: MediaStreamTrack | null): Promise<void>;
  leave(): Promise<void>;
}

interface Publisher {
  id: number;
  display?: string;
}

let initialised: Promise<void> | null = null;

function initJanus(): Promise<void> {
  initialised ??= new Promise<void>((resolve) => {
    Janus.init({
      debug: false,
      dependencies: Janus.useDefaultDependencies({ adapter }),
      callback: () => resolve(),
    });
  });
  return initialised;
}

function connect(server: string, token: string, events: SessionEvents): Promise<Janus> {
  return new Promise<Janus>((resolve, reject) => {
    let ready = false;
    const janus: Janus = new Janus({
      server,
      token,
      iceServers: [],
      success: () => {
        ready = true;
        resolve(janus);
      },
      error: (error: unknown) => {
        if (!ready) reject(new Error(String(error)));
        else events.onStopped(`SignalingChannelClosed: ${String(error)}`, true);
      },
      destroyed: () => undefined,
    });
  });
}

function attach(janus: Janus, callbacks: JanusJS.PluginCallbacks): Promise<JanusJS.PluginHandle> {
  return new Promise((resolve, reject) => {
    janus.attach({
      plugin: 'janus.plugin.videoroom',
      ...callbacks,
      success: resolve,
      error: (error: string) => reject(new Error(error)),
    });
  });
}

/**
 * Joins the room with `local` (either track may be missing) and keeps `events` told of
 * presence and remote tracks until `leave()`. Rejects when Janus refuses the seat.
 */
export async function openJanusSession(seat: SeatInfo, local: MediaStream, events: SessionEvents): Promise<JanusSession> {
  await initJanus();
  const janus = await connect(seat.server, seat.token, events);
  const subscribers = new Map<number, JanusJS.PluginHandle>();
  let privateId: number | undefined;
  let closed = false;

  const subscribe = async (publisher: Publisher) => {
    if (closed || publisher.id === seat.feed || subscribers.has(publisher.id)) return;
    const attendee = String(publisher.id);
    events.onPresence(attendee, true, publisher.display ?? attendee);
    const handle: JanusJS.PluginHandle = await attach(janus, {
      onmessage: (_message, jsep) => {
        if (!jsep) return;
        handle.createAnswer({
          jsep,
          tracks: [{ type: 'data', capture: false }],
          success: (answer) => handle.send({ message: { request: 'start', room: seat.room }, jsep: answer }),
          error: (error) => console.error('Meeting subscription failed:', error),
        });
      },
      onremotetrack: (track, _mid, on) => events.onRemoteTrack(attendee, track, on),
    });
    subscribers.set(publisher.id, handle);
    handle.send({
      message: {
        request: 'join',
        ptype: 'subscriber',
        room: seat.room,
        streams: [{ feed: publisher.id }],
        private_id: privateId,
      },
    });
  };

  const unsubscribe = (feed: number) => {
    const handle = subscribers.get(feed);
    subscribers.delete(feed);
    handle?.detach();
    events.onPresence(String(feed), false, '');
  };

  const publisher = await new Promise<JanusJS.PluginHandle>((resolve, reject) => {
    let joined = false;
    const handle = attach(janus, {
      onmessage: (message, jsep) => {
        if (closed) return;
        const kind = message.videoroom as string | undefined;
        if (message.error_code) {
          if (!joined) reject(new Error(String(message.error)));
          else events.onStopped(String(message.error), true);
          return;
        }
        if (kind === 'joined') {
          joined = true;
          privateId = message.private_id as number;
          events.onPresence(String(seat.feed), true, seat.display);
          void handle.then(resolve);
        }
        const publishers = (message.publishers as Publisher[] | undefined) ?? [];
        for (const p of publishers) void subscribe(p).catch((error) => console.error('Meeting subscription failed:', error));
        const gone = (message.leaving ?? message.unpublished) as number | string | undefined;
        if (gone === 'ok' || message.kicked === seat.feed) {
          events.onStopped('Kicked', true);
        } else if (typeof gone === 'number') {
          unsubscribe(gone);
        }
        if (kind === 'destroyed') events.onStopped('MeetingEnded', true);
        if (jsep) void handle.then((h) => h.handleRemoteJsep({ jsep }));
      },
      webrtcState: (up) => {
        if (up) events.onStarted();
      },
    });
    void handle.then((h) =>
      h.send({
        message: {
          request: 'join',
          ptype: 'publisher',
          room: seat.room,
          id: seat.feed,
          display: seat.display,
          token: seat.token,
        },
      }),
    );
    handle.catch(reject);
  });

  const tracks = (): JanusJS.TrackOption[] => {
    const out: JanusJS.TrackOption[] = [];
    const audio = local.getAudioTracks()[0];
    const video = local.getVideoTracks()[0];
    if (audio) out.push({ type: 'audio', capture: audio, recv: false });
    if (video) out.push({ type: 'video', capture: video, recv: false });
    return out;
  };
  await new Promise<void>((resolve, reject) => {
    publisher.createOffer({
      tracks: tracks(),
      success: (jsep) => {
        publisher.send({ message: { request: 'publish', audio: true, video: true }, jsep });
        resolve();
      },
      error: (error) => reject(error),
    });
  });

  return {
    replaceTrack: (kind, track) =>
      new Promise<void>((resolve, reject) => {
        const mid = publisher.getLocalTracks().find((t) => t.type === kind)?.mid;
        const option: JanusJS.TrackOption = track
          ? { type: kind, capture: track, mid, replace: Boolean(mid), add: !mid, dontStop: true }
          : { type: kind, capture: false, mid, remove: true };
        publisher.replaceTracks({ tracks: [option], success: () => resolve(), error: (e) => reject(new Error(e)) });
      }),
    leave: async () => {
      if (closed) return;
      closed = true;
      for (const feed of [...subscribers.keys()]) unsubscribe(feed);
      publisher.send({ message: { request: 'leave' } });
      publisher.hangup();
      await new Promise<void>((resolve) => janus.destroy({ success: () => resolve(), error: () => resolve() }));
    },
  };
}

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Videocall } from '@/js/types';

// The media session is replaced by a recorder: what matters here is the order of the store's
// steps and what it keeps, not Janus.
const opened: string[] = [];
const left: string[] = [];
vi.mock('@/js/services/meeting/janus-session', () => ({
  openJanusSession: vi.fn(async (seat: { room: number }) => {
    opened.push(`${seat.room}@${Date.now()}`);
    return { replaceTrack: vi.fn(async () => undefined), leave: vi.fn(async () => void left.push(`${seat.room}@${Date.now()}`)) };
  }),
}));

function call(id: string, room: string): Videocall {
  return {
    __typename: 'Videocall',
    id,
    meeting: { meetingId: room, mediaPlacement: { signalingUrl: 'ws://127.0.0.1:1/' } },
    attendee: { attendeeId: '7', joinToken: 'token', externalUserId: 'ada' },
  } as Videocall;
}

function fakeDevices(refuse?: string) {
  const track = () => ({ kind: 'video', stop: vi.fn(), enabled: true });
  Object.defineProperty(navigator, 'mediaDevices', {
    configurable: true,
    value: {
      getUserMedia: vi.fn(async () => {
        if (refuse) throw Object.assign(new Error(refuse), { name: refuse });
        return { getTracks: () => [track()], getAudioTracks: () => [], getVideoTracks: () => [] };
      }),
      enumerateDevices: vi.fn(async () => [
        { kind: 'audioinput', deviceId: 'mic1', label: '' },
        { kind: 'videoinput', deviceId: 'cam1', label: '' },
        { kind: 'audiooutput', deviceId: 'spk1', label: '' },
      ]),
    },
  });
}

async function freshStore() {
  vi.resetModules();
  return (await import('./useMeetingStore')).useMeetingStore;
}

beforeEach(() => {
  localStorage.clear();
  opened.length = 0;
  left.length = 0;
  vi.stubGlobal(
    'MediaStream',
    class {
      getTracks = () => [];
      getAudioTracks = () => [];
      getVideoTracks = () => [];
    },
  );
});
afterEach(() => vi.unstubAllGlobals());

describe('meeting store', () => {
  it('leaves the first call and waits 500 ms before joining a second; the same call twice is one join', async () => {
    fakeDevices();
    const store = await freshStore();
    await store.getState().initializeMeeting(call('a', '1'), true, false);
    await store.getState().initializeMeeting(call('a', '1'), true, false);
    expect(opened).toHaveLength(1);
    await store.getState().initializeMeeting(call('b', '2'), true, false);
    expect(opened).toHaveLength(2);
    const leftAt = Number(left[0].split('@')[1]);
    const secondAt = Number(opened[1].split('@')[1]);
    expect(secondAt - leftAt).toBeGreaterThanOrEqual(500);
    expect(store.getState().videocall?.id).toBe('b');
  });

  it('turns both toggles off when access is refused, and still lists the devices', async () => {
    fakeDevices('NotAllowedError');
    const store = await freshStore();
    await store.getState().initializeDevices();
    expect(store.getState()).toMatchObject({ isAudioEnabled: false, isVideoEnabled: false, selectedVideoDevice: 'cam1' });
    expect(store.getState().audioOutputDevices).toHaveLength(1);
  });

  it('reads an unknown stored effect as none and keeps a choice made without a camera', async () => {
    localStorage.setItem('meeting.backgroundEffect', 'sepia');
    const store = await freshStore();
    expect(store.getState().backgroundEffect).toBe('none');
    store.getState().setBackgroundEffect('office', '/images/background/office.webp');
    expect(store.getState().backgroundEffect).toBe('office');
    expect(localStorage.getItem('meeting.backgroundEffect')).toBe('office');
  });

  it('only records the speaker while no session runs', async () => {
    const store = await freshStore();
    await store.getState().selectAudioOutputDevice('spk2');
    expect(store.getState().selectedAudioOutputDevice).toBe('spk2');
  });
});

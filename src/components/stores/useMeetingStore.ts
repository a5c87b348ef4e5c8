import { create } from 'zustand';
import type { Videocall } from '@/js/types';
import type { JanusSession } from '@/js/services/meeting/janus-session';
import {
  audioConstraints,
  persistBackground,
  splitDevices,
  storedBackgroundEffect,
  storedBackgroundImage,
  videoConstraints,
  watchLevel,
  type BackgroundEffect,
} from './meeting-devices';

export type MeetingStatus = 'preview' | 'joining' | 'live' | 'leaving';

export interface RosterEntry {
  id: string;
  externalUserId: string;
}

/** One video shown: a participant's camera (or the local preview), or shared content. */
export interface VideoTile {
  tileId: number;
  attendeeId: string;
  localTile: boolean;
  isContent: boolean;
  stream: MediaStream;
}

/** What the session needs from its media back-end; the Janus implementation loads on demand. */
export interface MeetingAudioVideo {
  session: JanusSession;
  local: MediaStream;
  stopLevels: Map<string, () => void>;
}

export interface MeetingState {
  meetingSession: JanusSession | null;
  audioVideo: MeetingAudioVideo | null;
  videocall: Videocall | null;
  status: MeetingStatus;
  roster: Record<string, RosterEntry>;
  tiles: VideoTile[];
  audioLevels: Record<string, number>;
  isAudioEnabled: boolean;
  isVideoEnabled: boolean;
  isContentShared: boolean;
  isFullscreen: boolean;
  audioDevices: MediaDeviceInfo[];
  videoDevices: MediaDeviceInfo[];
  audioOutputDevices: MediaDeviceInfo[];
  selectedAudioDevice: string | null;
  selectedVideoDevice: string | null;
  selectedAudioOutputDevice: string | null;
  backgroundEffect: BackgroundEffect;
  selectedBackgroundImage: string | null;
  backgroundBlurProcessor: null;
  previewStream: MediaStream | null;
  localVideoElement: HTMLVideoElement | null;

  initializeMeeting: (videocall: Videocall, startWithAudio: boolean, startWithVideo: boolean) => Promise<void>;
  leaveMeeting: () => Promise<void>;
  setVideocall: (videocall: Videocall | null) => void;
  setStatus: (status: MeetingStatus) => void;
  toggleAudio: (enabled: boolean) => void;
  toggleVideo: (enabled: boolean) => Promise<void>;
  toggleContentShare: (enabled: boolean, stream?: MediaStream) => Promise<void>;
  toggleFullscreen: () => void;
  initializeFullscreenListeners: () => () => void;
  setBackgroundEffect: (effect: BackgroundEffect, image?: string | null) => void;
  initializeDevices: () => Promise<void>;
  selectAudioDevice: (id: string) => Promise<void>;
  selectVideoDevice: (id: string) => Promise<void>;
  selectAudioOutputDevice: (id: string) => Promise<void>;
  setLocalVideoElement: (element: HTMLVideoElement | null) => void;
}

/** A second join of the same seat while the first is still closing would end the first. */
export const REJOIN_DELAY_MS = 500;
export const JOIN_DEVICE_ERROR = 'Failed to initialize audio/video devices';

const LOCAL_TILE_ID = 0;
let nextTileId = 1;
const tileIds = new Map<string, number>();

function tileIdFor(attendeeId: string): number {
  let id = tileIds.get(attendeeId);
  if (id === undefined) {
    id = nextTileId++;
    tileIds.set(attendeeId, id);
  }
  return id;
}

const wait = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

function stopStream(stream: MediaStream | null | undefined): void {
  stream?.getTracks().forEach((track) => track.stop());
}

function attachPreview(element: HTMLVideoElement, stream: MediaStream | null): void {
  element.srcObject = stream;
  if (stream) void element.play().catch((error: unknown) => console.error('Preview play failed:', error));
}

function mediaDevices(): MediaDevices | null {
  return typeof navigator !== 'undefined' && navigator.mediaDevices ? navigator.mediaDevices : null;
}

const initialSession = {
  meetingSession: null,
  audioVideo: null,
  videocall: null,
  roster: {},
  tiles: [],
  audioLevels: {},
  previewStream: null,
  backgroundBlurProcessor: null,
  isContentShared: false,
  status: 'preview' as MeetingStatus,
};

export const useMeetingStore = create<MeetingState>()((set, get) => {
  /** Replaces (or drops, with null) the tile of an attendee; one tile per attendee and kind. */
  const putTile = (tile: VideoTile | null, attendeeId: string, isContent = false) =>
    set((state) => {
      const others = state.tiles.filter((t) => !(t.attendeeId === attendeeId && t.isContent === isContent));
      return { tiles: tile ? [...others, tile] : others };
    });

  const setLevel = (attendeeId: string, level: number) =>
    set((state) =>
      state.audioLevels[attendeeId] === level ? state : { audioLevels: { ...state.audioLevels, [attendeeId]: level } },
    );

  const terminalStop = (reason: string) => {
    if (reason.includes('SignalingChannelClosed')) console.warn('Meeting connection closed unexpectedly:', reason);
    else console.warn('Meeting stopped:', reason);
    const av = get().audioVideo;
    av?.stopLevels.forEach((stop) => stop());
    stopStream(av?.local);
    set({
      status: 'preview',
      tiles: [],
      roster: {},
      audioLevels: {},
      meetingSession: null,
      audioVideo: null,
      isContentShared: false,
    });
  };

  return {
    ...initialSession,
    isAudioEnabled: true,
    isVideoEnabled: true,
    isFullscreen: false,
    audioDevices: [],
    videoDevices: [],
    audioOutputDevices: [],
    selectedAudioDevice: null,
    selectedVideoDevice: null,
    selectedAudioOutputDevice: null,
    backgroundEffect: storedBackgroundEffect(),
    selectedBackgroundImage: storedBackgroundImage(),
    localVideoElement: null,

    initializeMeeting: async (videocall, startWithAudio, startWithVideo) => {
      const current = get();
      if (current.videocall?.id === videocall.id && current.meetingSession) {
        console.warn('Already connected to this videocall, skipping initialization');
        return;
      }
      if (current.meetingSession) {
        await get().leaveMeeting();
        await wait(REJOIN_DELAY_MS);
      }
      set({ videocall });
      if (
        !get().selectedAudioDevice &&
        !get().selectedVideoDevice &&
        get().videoDevices.length === 0 &&
        get().audioDevices.length === 0
      ) {
        await get().initializeDevices();
      }
      const { meeting, attendee } = videocall;
      const server = meeting?.mediaPlacement?.signalingUrl;
      if (!server || !attendee?.joinToken || !attendee.attendeeId || !meeting?.meetingId) {
        set({ status: 'preview', videocall: null });
        throw new Error('The call has no join information');
      }
      const devices = mediaDevices();
      let local: MediaStream;
      try {
        const { selectedAudioDevice, selectedVideoDevice } = get();
        local = devices
          ? await devices.getUserMedia({
              audio: audioConstraints(selectedAudioDevice),
              video: startWithVideo ? videoConstraints(selectedVideoDevice) : false,
            })
          : new MediaStream();
      } catch (error) {
        console.error(JOIN_DEVICE_ERROR, error);
        set({ status: 'preview', videocall: null });
        throw new Error(JOIN_DEVICE_ERROR, { cause: error });
      }
      local.getAudioTracks().forEach((track) => (track.enabled = startWithAudio));
      const stopLevels = new Map<string, () => void>();
      const self = attendee.attendeeId;
      const { openJanusSession } = await import('@/js/services/meeting/janus-session');
      const session = await openJanusSession(
        {
          server,
          token: attendee.joinToken,
          room: Number(meeting.meetingId),
          feed: Number(self),
          display: attendee.externalUserId ?? self,
        },
        local,
        {
          onPresence: (attendeeId, present, externalUserId) => {
            if (present) {
              set((state) => ({ roster: { ...state.roster, [attendeeId]: { id: attendeeId, externalUserId } } }));
              return;
            }
            stopLevels.get(attendeeId)?.();
            stopLevels.delete(attendeeId);
            putTile(null, attendeeId);
            set((state) => {
              const roster = { ...state.roster };
              const audioLevels = { ...state.audioLevels };
              delete roster[attendeeId];
              delete audioLevels[attendeeId];
              return { roster, audioLevels };
            });
          },
          onRemoteTrack: (attendeeId, track, on) => {
            if (track.kind === 'audio') {
              stopLevels.get(attendeeId)?.();
              stopLevels.delete(attendeeId);
              if (on)
                stopLevels.set(
                  attendeeId,
                  watchLevel(track, (level) => setLevel(attendeeId, level)),
                );
              set((state) => {
                const existing = state.tiles.find((t) => t.attendeeId === attendeeId && !t.isContent);
                if (existing) existing.stream.getAudioTracks().forEach((t) => existing.stream.removeTrack(t));
                if (existing && on) existing.stream.addTrack(track);
                return { tiles: [...state.tiles] };
              });
              if (on && !get().tiles.some((t) => t.attendeeId === attendeeId)) {
                // Audio before video: keep the track on a stream the video tile will share.
                putTile(
                  {
                    tileId: tileIdFor(attendeeId),
                    attendeeId,
                    localTile: false,
                    isContent: false,
                    stream: new MediaStream([track]),
                  },
                  attendeeId,
                );
                set((state) => ({ tiles: state.tiles }));
              }
              return;
            }
            const existing = get().tiles.find((t) => t.attendeeId === attendeeId && !t.isContent);
            const audio = existing?.stream.getAudioTracks() ?? [];
            putTile(
              {
                tileId: tileIdFor(attendeeId),
                attendeeId,
                localTile: false,
                isContent: false,
                stream: new MediaStream(on ? [...audio, track] : audio),
              },
              attendeeId,
            );
          },
          onStarted: () => {
            set({ status: 'live' });
          },
          onStopped: (reason, terminal) => {
            if (terminal) terminalStop(reason);
            else set({ status: 'joining' });
          },
        },
      ).catch((error: unknown) => {
        stopStream(local);
        set({ status: 'preview', videocall: null });
        throw error;
      });
      const localAudio = local.getAudioTracks()[0];
      if (localAudio)
        stopLevels.set(
          self,
          watchLevel(localAudio, (level) => setLevel(self, get().isAudioEnabled ? level : 0)),
        );
      if (startWithVideo && local.getVideoTracks().length > 0) {
        putTile(
          {
            tileId: LOCAL_TILE_ID,
            attendeeId: self,
            localTile: true,
            isContent: false,
            stream: new MediaStream(local.getVideoTracks()),
          },
          self,
        );
      }
      set({
        meetingSession: session,
        audioVideo: { session, local, stopLevels },
        isAudioEnabled: startWithAudio,
        isVideoEnabled: startWithVideo,
        videocall,
      });
    },

    leaveMeeting: async () => {
      set({ status: 'leaving' });
      const { previewStream, localVideoElement, audioVideo } = get();
      stopStream(previewStream);
      if (localVideoElement) localVideoElement.srcObject = null;
      if (audioVideo) {
        audioVideo.stopLevels.forEach((stop) => stop());
        try {
          await audioVideo.session.leave();
        } catch (error) {
          console.error('Error while leaving the meeting:', error);
        }
        stopStream(audioVideo.local);
      }
      set({ ...initialSession });
    },

    setVideocall: (videocall) => set({ videocall }),
    setStatus: (status) => set({ status }),

    toggleAudio: (enabled) => {
      set({ isAudioEnabled: enabled });
      get()
        .audioVideo?.local.getAudioTracks()
        .forEach((track) => (track.enabled = enabled));
      if (!enabled) {
        const self = get().videocall?.attendee?.attendeeId;
        if (self) setLevel(self, 0);
      }
    },

    toggleVideo: async (enabled) => {
      set({ isVideoEnabled: enabled });
      const { audioVideo, status, selectedVideoDevice, localVideoElement, videocall } = get();
      const self = videocall?.attendee?.attendeeId ?? 'local';
      if (audioVideo && status === 'live') {
        audioVideo.local.getVideoTracks().forEach((track) => {
          track.stop();
          audioVideo.local.removeTrack(track);
        });
        putTile(null, self);
        if (!enabled) {
          await audioVideo.session
            .replaceTrack('video', null)
            .catch((error: unknown) => console.error('Camera stop failed:', error));
          return;
        }
        try {
          const stream = await mediaDevices()!.getUserMedia({ video: videoConstraints(selectedVideoDevice) });
          const track = stream.getVideoTracks()[0];
          audioVideo.local.addTrack(track);
          await audioVideo.session.replaceTrack('video', track);
          putTile(
            { tileId: LOCAL_TILE_ID, attendeeId: self, localTile: true, isContent: false, stream: new MediaStream([track]) },
            self,
          );
        } catch (error) {
          console.error('Camera start failed:', error);
          set({ isVideoEnabled: false });
        }
        return;
      }
      if (!localVideoElement) return;
      stopStream(get().previewStream);
      if (!enabled) {
        set({ previewStream: null });
        localVideoElement.srcObject = null;
        return;
      }
      try {
        const stream = await mediaDevices()!.getUserMedia({ video: videoConstraints(selectedVideoDevice) });
        set({ previewStream: stream });
        attachPreview(localVideoElement, stream);
      } catch (error) {
        console.error('Camera preview failed:', error);
        localVideoElement.srcObject = null;
      }
    },

    toggleContentShare: async (enabled, given) => {
      const { audioVideo } = get();
      if (!audioVideo) return;
      const self = get().videocall?.attendee?.attendeeId ?? 'local';
      const camera = audioVideo.local.getVideoTracks()[0] ?? null;
      if (!enabled) {
        putTile(null, self, true);
        await audioVideo.session
          .replaceTrack('video', camera)
          .catch((error: unknown) => console.error('Stop sharing failed:', error));
        set({ isContentShared: false });
        return;
      }
      try {
        const stream = given ?? (await mediaDevices()!.getDisplayMedia({ video: true, audio: false }));
        const track = stream.getVideoTracks()[0];
        // The browser's own "stop sharing" ends the track; the call goes back to the camera.
        stream.getTracks().forEach((t) => t.addEventListener('ended', () => void get().toggleContentShare(false)));
        await audioVideo.session.replaceTrack('video', track);
        putTile({ tileId: tileIdFor(`${self}#content`), attendeeId: self, localTile: true, isContent: true, stream }, self, true);
        set({ isContentShared: true });
      } catch (error) {
        console.error('Screen sharing failed:', error);
      }
    },

    toggleFullscreen: () => {
      try {
        if (document.fullscreenElement)
          void document.exitFullscreen().catch((e: unknown) => console.error('Fullscreen failed:', e));
        else void document.documentElement.requestFullscreen().catch((e: unknown) => console.error('Fullscreen failed:', e));
      } catch (error) {
        console.error('Fullscreen failed:', error);
      }
    },

    initializeFullscreenListeners: () => {
      const update = () => set({ isFullscreen: Boolean(document.fullscreenElement) });
      document.addEventListener('fullscreenchange', update);
      document.addEventListener('webkitfullscreenchange', update);
      return () => {
        document.removeEventListener('fullscreenchange', update);
        document.removeEventListener('webkitfullscreenchange', update);
      };
    },

    // Background effects are not offered on this media stack: the choice is recorded, then
    // falls back to "none" as on any browser where effects are unsupported.
    setBackgroundEffect: (effect, image = null) => {
      set({ backgroundEffect: effect, selectedBackgroundImage: image });
      persistBackground(effect, image);
      if (!get().selectedVideoDevice) {
        console.warn('No camera selected; the background effect is kept for later');
        return;
      }
      if (effect !== 'none') {
        set({ backgroundEffect: 'none', selectedBackgroundImage: null });
        persistBackground('none', null);
      }
    },

    initializeDevices: async () => {
      const devices = mediaDevices();
      if (!devices) return;
      try {
        const probe = await devices.getUserMedia({ audio: true, video: true });
        stopStream(probe);
      } catch (error) {
        if ((error as { name?: string })?.name === 'NotAllowedError') set({ isAudioEnabled: false, isVideoEnabled: false });
        console.warn('Camera or microphone access refused:', error);
      }
      const lists = splitDevices(await devices.enumerateDevices().catch(() => []));
      set({
        ...lists,
        selectedAudioDevice: lists.audioDevices[0]?.deviceId ?? null,
        selectedVideoDevice: lists.videoDevices[0]?.deviceId ?? null,
        selectedAudioOutputDevice: lists.audioOutputDevices[0]?.deviceId ?? null,
      });
      const { localVideoElement, isVideoEnabled, selectedVideoDevice } = get();
      if (localVideoElement && isVideoEnabled && selectedVideoDevice) {
        try {
          const stream = await devices.getUserMedia({ video: videoConstraints(selectedVideoDevice) });
          set({ previewStream: stream });
          attachPreview(localVideoElement, stream);
        } catch (error) {
          console.error('Camera preview failed:', error);
          localVideoElement.srcObject = null;
        }
      }
    },

    selectAudioDevice: async (id) => {
      set({ selectedAudioDevice: id });
      const { audioVideo, isAudioEnabled } = get();
      if (!audioVideo) return;
      try {
        const stream = await mediaDevices()!.getUserMedia({ audio: audioConstraints(id) });
        const track = stream.getAudioTracks()[0];
        track.enabled = isAudioEnabled;
        audioVideo.local.getAudioTracks().forEach((t) => {
          t.stop();
          audioVideo.local.removeTrack(t);
        });
        audioVideo.local.addTrack(track);
        await audioVideo.session.replaceTrack('audio', track);
      } catch (error) {
        console.error('Microphone switch failed:', error);
      }
    },

    selectVideoDevice: async (id) => {
      set({ selectedVideoDevice: id });
      const { audioVideo, status, isVideoEnabled, localVideoElement } = get();
      if (!isVideoEnabled) return;
      if (audioVideo && status === 'live') {
        await get().toggleVideo(true);
      } else if (status === 'preview' && localVideoElement) {
        await get().toggleVideo(true);
      }
    },

    selectAudioOutputDevice: async (id) => {
      if (!get().audioVideo) {
        set({ selectedAudioOutputDevice: id });
        return;
      }
      // Applied by each audio element (setSinkId); recorded only where the browser can route output.
      if (typeof HTMLMediaElement !== 'undefined' && 'setSinkId' in HTMLMediaElement.prototype)
        set({ selectedAudioOutputDevice: id });
      else console.warn('This browser cannot choose the speaker');
    },

    setLocalVideoElement: (element) => {
      stopStream(get().previewStream);
      set({ previewStream: null });
      if (!element) {
        set({ localVideoElement: null });
        return;
      }
      set({ localVideoElement: element });
      const { isVideoEnabled, selectedVideoDevice } = get();
      if (!isVideoEnabled || !selectedVideoDevice) {
        element.srcObject = null;
        return;
      }
      void mediaDevices()
        ?.getUserMedia({ video: videoConstraints(selectedVideoDevice) })
        .then((stream) => {
          if (get().localVideoElement !== element) return stopStream(stream);
          set({ previewStream: stream });
          attachPreview(element, stream);
        })
        .catch((error: unknown) => {
          console.error('Camera preview failed:', error);
          element.srcObject = null;
        });
    },
  };
});

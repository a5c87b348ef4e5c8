import { useEffect, useRef } from 'react';
import { useMeetingStore } from '@/components/stores';

/** Plays every remote participant's audio through one hidden element, on the chosen speaker. */
export function RemoteAudio() {
  const tiles = useMeetingStore((s) => s.tiles);
  const speaker = useMeetingStore((s) => s.selectedAudioOutputDevice);
  const audio = useRef<HTMLAudioElement>(null);
  const mixed = useRef(new MediaStream());
  useEffect(() => {
    const stream = mixed.current;
    const wanted = tiles.filter((t) => !t.localTile).flatMap((t) => t.stream.getAudioTracks());
    stream.getAudioTracks().forEach((track) => {
      if (!wanted.includes(track)) stream.removeTrack(track);
    });
    wanted.forEach((track) => {
      if (!stream.getAudioTracks().includes(track)) stream.addTrack(track);
    });
    const element = audio.current;
    if (element && element.srcObject !== stream) element.srcObject = stream;
    void element?.play().catch(() => undefined);
  }, [tiles]);
  useEffect(() => {
    const element = audio.current as (HTMLAudioElement & { setSinkId?: (id: string) => Promise<void> }) | null;
    if (speaker && element?.setSinkId)
      element.setSinkId(speaker).catch((error: unknown) => console.warn('Speaker refused:', error));
  }, [speaker]);
  return <audio ref={audio} autoPlay hidden data-meeting-audio="" />;
}

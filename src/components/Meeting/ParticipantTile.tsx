import { useEffect, useRef } from 'react';
import type { VideoTile } from '@/components/stores';
import { VoiceMeter } from './VoiceMeter';

export interface ParticipantTileProps {
  attendeeId: string;
  name: string;
  tile?: VideoTile;
  level: number;
  muted?: boolean;
}

/** A participant's camera, or their initial on a dark panel, with name and voice meter. */
export function ParticipantTile({ attendeeId, name, tile, level, muted }: ParticipantTileProps) {
  const video = useRef<HTMLVideoElement>(null);
  const hasVideo = Boolean(tile && tile.stream.getVideoTracks().length > 0);
  useEffect(() => {
    const element = video.current;
    if (!element || !tile) return;
    element.srcObject = tile.stream;
    void element.play().catch(() => undefined);
  }, [tile, tile?.stream, hasVideo]);
  return (
    <div className="bl-meeting-tile" data-attendee={attendeeId} data-local={tile?.localTile ? '' : undefined}>
      {hasVideo ? (
        <video ref={video} autoPlay playsInline muted className={tile?.localTile ? 'bl-mirrored' : undefined} />
      ) : (
        <div className="bl-meeting-tile-empty">
          <span className="bl-meeting-initial">{name.slice(0, 1).toUpperCase()}</span>
          <span>{name}</span>
        </div>
      )}
      <div className="bl-meeting-tile-label">
        <span>{name}</span>
        <VoiceMeter level={muted ? 0 : level} />
      </div>
    </div>
  );
}

import { useTranslation } from 'react-i18next';
import { useMeetingStore } from '@/components/stores';
import { gridFor } from './meeting-grid';
import { ParticipantTile } from './ParticipantTile';
import { RemoteAudio } from './RemoteAudio';
import { useParticipantName } from './use-participant-name';

/** The participant grid, or the shared screen on a stage with the participants beside it. */
export function MeetingLayout() {
  const { t } = useTranslation('global');
  const roster = useMeetingStore((s) => s.roster);
  const tiles = useMeetingStore((s) => s.tiles);
  const levels = useMeetingStore((s) => s.audioLevels);
  const self = useMeetingStore((s) => s.videocall?.attendee?.attendeeId);
  const audioOn = useMeetingStore((s) => s.isAudioEnabled);
  const nameOf = useParticipantName();
  const attendees = Object.keys(roster);
  const content = tiles.find((tile) => tile.isContent);
  const people = attendees.map((id) => {
    const tile = tiles.find((t) => t.attendeeId === id && !t.isContent);
    return (
      <ParticipantTile
        key={id}
        attendeeId={id}
        name={nameOf(id, tile?.tileId)}
        tile={tile}
        level={levels[id] ?? 0}
        muted={id === self && !audioOn}
      />
    );
  });
  if (content) {
    return (
      <div className="bl-meeting-stage-layout">
        <RemoteAudio />
        <div className="bl-meeting-stage">
          <ParticipantTile attendeeId={content.attendeeId} name={nameOf(content.attendeeId)} tile={content} level={0} />
        </div>
        <aside className="bl-meeting-strip">
          <h3>
            {t('meeting_room.in_this_call')} {t('meeting_room.people_count', { count: attendees.length })}
          </h3>
          {people}
        </aside>
      </div>
    );
  }
  const grid = gridFor(attendees.length);
  return (
    <div
      className="bl-meeting-grid"
      data-columns={grid.columns}
      style={{ gridTemplateColumns: `repeat(${grid.columns}, 1fr)`, gridAutoRows: grid.slots > 1 ? 'minmax(120px, 1fr)' : '1fr' }}
    >
      <RemoteAudio />
      {people}
      {Array.from({ length: Math.max(0, grid.slots - attendees.length) }, (_, i) => (
        <div key={`free-${i}`} className="bl-meeting-slot" />
      ))}
    </div>
  );
}

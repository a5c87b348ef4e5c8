import type { MentionType } from './mention-items';

export interface MentionBadgeProps {
  type: MentionType;
  label: string;
  entityId?: string;
}

const CHIP_TINTS: Record<string, { background: string; color: string }> = {
  space: { background: 'rgba(5, 214, 119, 0.12)', color: '#038a4d' },
  other: { background: 'rgba(71, 161, 237, 0.12)', color: '#1b79df' },
};

/** How a mention reads in editors and messages: "@name" for people, a chip for everything else. */
export function MentionBadge({ type, label, entityId }: MentionBadgeProps) {
  if (type === 'user') {
    return (
      <span
        className="mention-badge"
        data-mention-type="user"
        data-mention-id={entityId}
        style={{ color: '#1b79df', fontWeight: 600 }}
      >
        @{label}
      </span>
    );
  }
  const tint = CHIP_TINTS[type === 'space' ? 'space' : 'other'];
  return (
    <span
      className="mention-badge"
      data-mention-type={type}
      data-mention-id={entityId}
      style={{
        ...tint,
        display: 'inline-block',
        maxWidth: 300,
        overflow: 'hidden',
        textOverflow: 'ellipsis',
        whiteSpace: 'nowrap',
        verticalAlign: 'bottom',
        borderRadius: 4,
        padding: '0 6px',
        fontWeight: 500,
      }}
    >
      {label}
    </span>
  );
}

import './mention.css';
import { useEffect, useRef, useState, type CSSProperties } from 'react';
import { createPortal } from 'react-dom';
import { MentionCardContent, hasCard } from './MentionCard';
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

const CLOSE_DELAY_MS = 200;
const CARD_GAP_PX = 6;

const chipStyle = (type: MentionType): CSSProperties => ({
  ...CHIP_TINTS[type === 'space' ? 'space' : 'other'],
  display: 'inline-block',
  maxWidth: 300,
  overflow: 'hidden',
  textOverflow: 'ellipsis',
  whiteSpace: 'nowrap',
  verticalAlign: 'bottom',
  borderRadius: 4,
  padding: '0 6px',
  fontWeight: 500,
});

/**
 * Opens while the pointer is on the trigger or the card, and closes a moment after it leaves
 * both, so the pointer can travel from one to the other.
 */
function useHoverCard() {
  const [anchor, setAnchor] = useState<DOMRect | null>(null);
  const closing = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(closing.current), []);
  return {
    anchor,
    open: (element: HTMLElement) => {
      clearTimeout(closing.current);
      setAnchor(element.getBoundingClientRect());
    },
    keep: () => clearTimeout(closing.current),
    close: () => {
      clearTimeout(closing.current);
      closing.current = setTimeout(() => setAnchor(null), CLOSE_DELAY_MS);
    },
  };
}

/** How a mention reads in editors and messages: "@name" for people, a chip for everything else. */
export function MentionBadge({ type, label, entityId }: MentionBadgeProps) {
  const card = useHoverCard();
  const withCard = hasCard(type);
  const badge = (
    <span
      className="mention-badge"
      data-mention-type={type}
      data-mention-id={entityId}
      style={type === 'user' ? { color: '#1b79df', fontWeight: 600 } : chipStyle(type)}
      onPointerEnter={withCard ? (event) => card.open(event.currentTarget) : undefined}
      onPointerLeave={withCard ? card.close : undefined}
    >
      {type === 'user' ? `@${label}` : label}
    </span>
  );
  if (!card.anchor) return badge;
  return (
    <>
      {badge}
      {createPortal(
        <div
          className="mention-card-frame"
          style={{
            position: 'fixed',
            left: card.anchor.left,
            bottom: window.innerHeight - card.anchor.top + CARD_GAP_PX,
            zIndex: 1000,
          }}
          onPointerEnter={card.keep}
          onPointerLeave={card.close}
        >
          <MentionCardContent type={type} id={entityId} label={label} />
        </div>,
        document.body,
      )}
    </>
  );
}

import { useState } from 'react';
import { DEFAULT_DOC_EMOJI } from '@/hooks/docs';

const EMOJIS = [
  '📄',
  '📝',
  '📊',
  '📅',
  '✅',
  '🎯',
  '💡',
  '🎨',
  '💻',
  '👥',
  '🚀',
  '📌',
  '📚',
  '🔖',
  '⭐',
  '🔥',
  '🧭',
  '🧪',
  '🛠️',
  '💬',
];

/** The document's emoji; a press offers others, and a pick is saved by the caller. */
export function EmojiButton({ emoji, onPick, size = 24 }: { emoji?: string | null; onPick(emoji: string): void; size?: number }) {
  const [open, setOpen] = useState(false);
  return (
    <span className="doc-emoji" style={{ position: 'relative', display: 'inline-block' }}>
      <button
        type="button"
        className="doc-emoji-button"
        aria-label="Emoji"
        style={{ fontSize: size }}
        onClick={(event) => {
          event.stopPropagation();
          setOpen(!open);
        }}
      >
        {emoji || DEFAULT_DOC_EMOJI}
      </button>
      {open && (
        <span className="doc-emoji-grid" role="listbox" onClick={(event) => event.stopPropagation()}>
          {EMOJIS.map((candidate) => (
            <button
              key={candidate}
              type="button"
              role="option"
              aria-selected={candidate === emoji}
              onClick={() => {
                setOpen(false);
                onPick(candidate);
              }}
            >
              {candidate}
            </button>
          ))}
        </span>
      )}
    </span>
  );
}

import { createReactInlineContentSpec } from '@blocknote/react';
import { MentionBadge } from './MentionBadge';
import type { MentionType } from './mention-items';

/** A mention of a person, task, space, document or file: an inline atom with no text of its own. */
export const Mention = createReactInlineContentSpec(
  {
    type: 'mention',
    propSchema: {
      type: { default: 'user' },
      id: { default: '' },
      label: { default: '' },
    },
    content: 'none',
  },
  {
    render: ({ inlineContent }) => (
      <span contentEditable={false} style={{ display: 'inline-block' }}>
        <MentionBadge
          type={inlineContent.props.type as MentionType}
          label={inlineContent.props.label}
          entityId={inlineContent.props.id}
        />
      </span>
    ),
  },
);

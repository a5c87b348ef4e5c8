import { useState } from 'react';
import { useNavigate } from 'react-router-dom';
import { useTranslation } from 'react-i18next';
import type { ChatKind } from '@/js/types';
import { useAiConversationDelete } from '@/hooks/ai';
import { Menu, MenuItem } from '@/components/Dashboard/Layout/Menu';

export interface ChatMenuProps {
  menu: 'context' | 'dropdownmenu';
  id: string;
  type: ChatKind;
}

/** A chat's own menu behind a "…" button: open it, and delete it when it is an AI conversation. */
export function ChatMenu({ menu, id, type }: ChatMenuProps) {
  const { t } = useTranslation('global');
  const navigate = useNavigate();
  const { deleteAiConversation } = useAiConversationDelete();
  const [open, setOpen] = useState(false);
  const act = (action: () => void) => () => {
    setOpen(false);
    action();
  };
  return (
    <span className="bl-chat-menu" data-menu={menu}>
      <button
        type="button"
        className="bl-chat-menu-button"
        aria-label={t('chats.chat_menu', 'Chat menu')}
        aria-haspopup="menu"
        aria-expanded={open}
        data-testid="chat-menu-button"
        // The row underneath opens the chat; the menu must not.
        onClick={(event) => {
          event.stopPropagation();
          setOpen((shown) => !shown);
        }}
      >
        …
      </button>
      <Menu open={open} onClose={() => setOpen(false)} placement="below-end">
        <MenuItem onSelect={act(() => navigate(`/chats/${id}`))}>{t('general.open', 'Open')}</MenuItem>
        {type === 'ai' && (
          <MenuItem onSelect={act(() => void deleteAiConversation({ variables: { id } }))}>
            {t('general.delete', 'Delete')}
          </MenuItem>
        )}
      </Menu>
    </span>
  );
}

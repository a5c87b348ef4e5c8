import { useCallback, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useDashboardStore, type ModalType } from '@/components/stores';
import { Menu, MenuItem } from '../Menu';
import { useNewAiChat } from '../use-new-ai-chat';

const ALWAYS: Array<[ModalType, string, string]> = [
  ['project', 'general.createspace', 'New Space'],
  ['task', 'general.createtask', 'New Task'],
  ['event', 'general.createevent', 'New Event'],
  ['privat', 'general.createmessage', 'New Message'],
];

/** The "+" of the panel header. */
export function CreateButton() {
  const { t } = useTranslation('global');
  const setModal = useDashboardStore((s) => s.setModal);
  const newAiChat = useNewAiChat();
  const [open, setOpen] = useState(false);
  const close = useCallback(() => setOpen(false), []);
  return (
    <div className="bl-create">
      <button
        type="button"
        className="bl-icon-button"
        aria-label="Create"
        aria-haspopup="menu"
        data-testid="create-button"
        onClick={() => setOpen((value) => !value)}
      >
        +
      </button>
      <Menu open={open} onClose={close} placement="below-end" label="Create">
        {ALWAYS.map(([modal, key, fallback]) => (
          <MenuItem
            key={modal}
            onSelect={() => {
              close();
              setModal(modal);
            }}
          >
            {t(key, fallback)}
          </MenuItem>
        ))}
        <MenuItem
          onSelect={() => {
            close();
            void newAiChat();
          }}
        >
          {t('general.createai', 'New Conversation AI')}
        </MenuItem>
      </Menu>
    </div>
  );
}

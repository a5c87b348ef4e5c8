import { useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useDismiss } from '@/components/basics/Popover';
import { useDialog } from '@/tessera';
import { StateIcon } from './StateIcon';

export interface QuickAddProps {
  icon: number | null | undefined;
  open: boolean;
  onOpenChange(open: boolean): void;
  /** Sends the new task; the field is emptied and keeps the focus for the next one. */
  onAdd(name: string): void;
}

/** The "Quick Task" entry at the end of a column and the inline field it opens. */
export function QuickAdd({ icon, open, onOpenChange, onAdd }: QuickAddProps) {
  const { t } = useTranslation('global');
  const { showToast } = useDialog();
  const [name, setName] = useState('');
  const ref = useRef<HTMLFormElement>(null);
  const input = useRef<HTMLInputElement>(null);
  const close = () => {
    setName('');
    onOpenChange(false);
  };
  useDismiss(ref, open ? close : noop);

  if (!open) {
    return (
      <button type="button" className="bl-quick-add__open" data-testid="quick-add" onClick={() => onOpenChange(true)}>
        + {t('task_actions.quick_task', 'Quick Task')}
      </button>
    );
  }
  return (
    <form
      ref={ref}
      className="bl-quick-add"
      data-testid="quick-add-form"
      onSubmit={(event) => {
        event.preventDefault();
        if (!name.trim()) {
          showToast({
            variant: 'info',
            title: t('task_actions.name_title', 'Task Name '),
            description: t('task_actions.name_empty', 'cannot be empty'),
          });
          return;
        }
        onAdd(name);
        setName('');
        input.current?.focus();
      }}
    >
      <div className="bl-quick-add__field">
        <StateIcon icon={icon} />
        <input
          ref={input}
          autoFocus
          data-testid="quick-add-input"
          value={name}
          placeholder={t('task_actions.task_name', 'Task name...')}
          onChange={(event) => setName(event.target.value)}
          onKeyDown={(event) => event.key === 'Escape' && close()}
        />
      </div>
      <div className="bl-quick-add__buttons">
        <button type="button" onClick={close}>
          {t('general.cancel', 'Cancel')}
        </button>
        <button type="submit" data-testid="quick-add-submit">
          {t('general.add', 'Add')}
        </button>
      </div>
    </form>
  );
}

function noop() {}

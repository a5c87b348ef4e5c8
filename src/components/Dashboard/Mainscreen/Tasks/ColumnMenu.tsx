import { useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { PICKER_STATE_ICONS } from '@/hooks/states';
import { StateIcon } from './StateIcon';

export interface ColumnMenuProps {
  isSection: boolean;
  boardView: boolean;
  collapsed: boolean;
  onClose(): void;
  onToggleCollapsed(): void;
  onRename(): void;
  onIcon(icon: number): void;
  onDelete(): void;
}

/** The column's menu; only built while open. */
export function ColumnMenu({
  isSection,
  boardView,
  collapsed,
  onClose,
  onToggleCollapsed,
  onRename,
  onIcon,
  onDelete,
}: ColumnMenuProps) {
  const { t } = useTranslation('global');
  const ref = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const away = (event: MouseEvent) => {
      if (ref.current && !ref.current.contains(event.target as Node)) onClose();
    };
    const escape = (event: KeyboardEvent) => event.key === 'Escape' && onClose();
    document.addEventListener('mousedown', away);
    document.addEventListener('keydown', escape);
    return () => {
      document.removeEventListener('mousedown', away);
      document.removeEventListener('keydown', escape);
    };
  }, [onClose]);
  const act = (run: () => void) => () => {
    onClose();
    run();
  };
  return (
    <div className="bl-menu" role="menu" ref={ref}>
      {boardView && (
        <button type="button" role="menuitem" onClick={act(onToggleCollapsed)}>
          {collapsed ? t('taskmanagement.showcolumn', 'Show Column') : t('taskmanagement.hidecolumn', 'Hide Column')}
        </button>
      )}
      {isSection && (
        <>
          <button type="button" role="menuitem" onClick={act(onRename)}>
            {t('taskmanagement.editname', 'Edit Name')}
          </button>
          <div className="bl-menu__label">{t('general.edit', 'Edit')} Icon</div>
          <div className="bl-menu__icons">
            {PICKER_STATE_ICONS.map((icon) => (
              <button key={icon} type="button" aria-label={`Icon ${icon}`} onClick={act(() => onIcon(icon))}>
                <StateIcon icon={icon} size={20} />
              </button>
            ))}
          </div>
          <button type="button" role="menuitem" className="bl-menu__danger" onClick={act(onDelete)}>
            {t('general.delete', 'Delete')}
          </button>
        </>
      )}
    </div>
  );
}

import { useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { PICKER_STATE_ICONS } from '@/hooks/states';
import { StateIcon } from './StateIcon';
import { useDismiss } from '@/components/basics/Popover';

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
  useDismiss(ref, onClose);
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

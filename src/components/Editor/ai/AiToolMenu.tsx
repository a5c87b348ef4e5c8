import { useState, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useDashboardStore } from '@/components/stores';
import { flags, languages, tones, type ActionType } from './ai-constants';
import { actionsOf, menuGroup } from './ai-request';

export interface AiToolMenuProps {
  selectedText: string;
  hasMessage: boolean;
  /** The answer could not be had: only trying again or leaving make sense. */
  failed?: boolean;
  handleAction(action: ActionType, secondOption?: string): void;
  isMobile?: boolean;
}

// Pressing an entry keeps the editor's focus, and with it the selection the action works on.
const keepFocus = (event: MouseEvent) => event.preventDefault();

/** The writing tool's actions for the situation: an answer's, a task's, a selection's or a document's. */
export function AiToolMenu({ selectedText, hasMessage, failed, handleAction, isMobile }: AiToolMenuProps) {
  const { t } = useTranslation('global');
  const inTask = useDashboardStore((state) => state.modal?.type === 'task');
  const [open, setOpen] = useState<'translate' | 'changetone' | null>(null);
  const group = menuGroup({ hasMessage: hasMessage || !!failed, inTask, selectedText });
  const entries = actionsOf(group).filter((action) => !failed || action.value === 'retry' || action.value === 'discard');
  const options = open === 'translate' ? languages : open === 'changetone' ? tones : [];

  return (
    <div className={`ai-tool-menu${isMobile ? ' is-mobile' : ''}`} role="menu" data-testid="ai-tool-menu" data-group={group}>
      {entries.map((action) => {
        const withOptions = action.value === 'translate' || action.value === 'changetone';
        return (
          <div key={action.value} className="ai-tool-entry">
            <button
              type="button"
              role="menuitem"
              className="ai-tool-item"
              data-action={action.value}
              aria-haspopup={withOptions ? 'menu' : undefined}
              aria-expanded={withOptions ? open === action.value : undefined}
              onMouseDown={keepFocus}
              onClick={() =>
                withOptions
                  ? setOpen(open === action.value ? null : (action.value as 'translate' | 'changetone'))
                  : handleAction(action.value)
              }
            >
              <span className="ai-tool-icon" aria-hidden>
                {action.icon}
              </span>
              {t(action.labelKey, action.label)}
            </button>
            {withOptions && open === action.value && (
              <div className="ai-tool-submenu" role="menu">
                {options.map((option) => (
                  <button
                    key={option}
                    type="button"
                    role="menuitem"
                    className="ai-tool-item"
                    data-option={option}
                    onMouseDown={keepFocus}
                    onClick={() => {
                      setOpen(null);
                      handleAction(action.value, option);
                    }}
                  >
                    {open === 'translate' && (
                      <span className="ai-tool-icon" aria-hidden>
                        {flags[option as keyof typeof flags]}
                      </span>
                    )}
                    {t(`aitool.${option}`)}
                  </button>
                ))}
              </div>
            )}
          </div>
        );
      })}
    </div>
  );
}

import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { Task } from '@/js/types';
import './task-controls.css';
import { belowElement, Popover } from '@/components/basics/Popover';

export const PRIORITIES = [
  { value: 0, key: 'task_actions.low', text: 'Low', color: '#47a1ed' },
  { value: 1, key: 'task_actions.normal', text: 'Normal', color: '#05d677' },
  { value: 2, key: 'task_actions.high', text: 'High', color: '#fcb504' },
  { value: 3, key: 'task_actions.urgent', text: 'Urgent', color: '#ff3d67' },
] as const;
const NONE_COLOR = '#9aafb4';

export interface PriorityDropdownProps {
  task: Pick<Task, 'priority'>;
  update(priority: number | null): void;
  /** Only the flag on the button, as on board cards and list rows. */
  compact?: boolean;
}

/** The priority button and its menu; choosing sends the new priority, or null for none. */
export function PriorityDropdown({ task, update, compact }: PriorityDropdownProps) {
  const { t } = useTranslation('global');
  const [at, setAt] = useState<{ x: number; y: number } | null>(null);
  const current = PRIORITIES.find((entry) => entry.value === task.priority);
  const label = current ? t(current.key, current.text) : t('task_actions.nopriority', 'No priority set');
  const choose = (value: number | null) => {
    setAt(null);
    if (value !== (task.priority ?? null)) update(value);
  };
  return (
    <>
      <button
        type="button"
        className="bl-control"
        data-testid="priority-button"
        aria-label={`${t('general.priority', 'Priority')}: ${label}`}
        title={label}
        onClick={(event) => {
          event.stopPropagation();
          setAt(at ? null : belowElement(event.currentTarget));
        }}
      >
        <span style={{ color: current?.color ?? NONE_COLOR }}>⚑</span>
        {!compact && <span>{label}</span>}
      </button>
      {at && (
        <Popover at={at} onClose={() => setAt(null)} testId="priority-menu">
          {PRIORITIES.map((entry) => (
            <button
              key={entry.value}
              type="button"
              role="menuitem"
              style={{ fontWeight: entry.value === task.priority ? 700 : undefined }}
              onClick={() => choose(entry.value)}
            >
              <span style={{ color: entry.color }}>⚑</span> {t(entry.key, entry.text)}
            </button>
          ))}
          <button type="button" role="menuitem" style={{ fontWeight: current ? undefined : 700 }} onClick={() => choose(null)}>
            <span style={{ color: NONE_COLOR }}>⚑</span> {t('task_actions.nopriority', 'No priority set')}
          </button>
        </Popover>
      )}
    </>
  );
}

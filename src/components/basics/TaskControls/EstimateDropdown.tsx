import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { Length, Task } from '@/js/types';
import './task-controls.css';
import { belowElement, Popover } from '@/components/basics/Popover';
import { convertTime, estimateSuggestions, formatLength } from '@/hooks/tasks/convert-time';

export interface EstimateDropdownProps {
  task: Pick<Task, 'length'>;
  update(length: Omit<Length, '__typename'>): void;
}

/** The estimate button and its menu: free text in six languages, or a suggestion. */
export function EstimateDropdown({ task, update }: EstimateDropdownProps) {
  const { t } = useTranslation('global');
  const [at, setAt] = useState<{ x: number; y: number } | null>(null);
  const [text, setText] = useState('');
  const close = () => {
    setAt(null);
    setText('');
  };
  const send = (length: Omit<Length, '__typename'>) => {
    update(length);
    close();
  };
  const bare = !text.trim() || /^\d+(?:[.,]\d+)?$/.test(text.trim());
  return (
    <>
      <button
        type="button"
        className="bl-control"
        data-testid="estimate-button"
        onClick={(event) => (at ? close() : setAt(belowElement(event.currentTarget)))}
      >
        ⏱ {formatLength(task.length) || t('task_actions.no_estimate', 'No estimation set')}
      </button>
      {at && (
        <Popover at={at} onClose={close} testId="estimate-menu">
          <input
            autoFocus
            value={text}
            placeholder={t('task_actions.type_estimate', 'Type an estimated time')}
            onChange={(event) => setText(event.target.value)}
            onKeyDown={(event) => event.key === 'Enter' && text.trim() && send(convertTime(text))}
          />
          {!text.trim() && <div className="bl-menu__label">{t('task_actions.suggestions', 'Suggestions:')}</div>}
          {estimateSuggestions(text).map((length, index) => (
            <button
              key={index}
              type="button"
              role="menuitem"
              onClick={() => send(bare ? { weeks: length.weeks, days: length.days, hours: length.hours } : length)}
            >
              {formatLength(length) || '0 min'}
            </button>
          ))}
        </Popover>
      )}
    </>
  );
}

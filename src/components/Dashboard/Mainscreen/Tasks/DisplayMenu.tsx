import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { FilterType, Project, Tag, User } from '@/js/types';
import { differsFromDefaults } from '@/hooks/tasks';
import {
  COMPLETED_CHIPS,
  COMPLETED_LABELS,
  ORDER_KEYS,
  ORDER_LABELS,
  PRIORITY_FILTERS,
  filterChipName,
  orderChipText,
  priorityName,
  taskFilterText,
  type FilterLookups,
} from './display-labels';

export interface DisplayMenuProps {
  type: 'task';
  filters: FilterType;
  defaultFilters: FilterType;
  handleFilter(next: Partial<FilterType>): void;
  overview: boolean;
  members: readonly User[];
  tags: readonly Tag[];
  spaces: readonly Project[];
  currentUserId?: string | null;
}

type Submenu = 'user' | 'priority' | 'list' | 'tag' | null;

const FILTER_KINDS: Record<Exclude<Submenu, null>, [string, string]> = {
  user: ['taskmanagement.display.user', 'User'],
  priority: ['taskmanagement.priority', 'Priority'],
  list: ['taskmanagement.display.list', 'List'],
  tag: ['taskmanagement.tag', 'Tag'],
};
const GROUP_LABELS: Record<'section' | 'assignee' | 'duedate', [string, string]> = {
  section: ['taskmanagement.display.section', 'Section'],
  assignee: ['taskmanagement.display.assignee', 'Assignee'],
  duedate: ['taskmanagement.display.duedate', 'Due Date'],
};

/** The "Display" button with its settings menu, and the chips of the active settings. */
export function DisplayMenu({
  filters,
  defaultFilters,
  handleFilter,
  overview,
  members,
  tags,
  spaces,
  currentUserId,
}: DisplayMenuProps) {
  const { t } = useTranslation('global');
  const [open, setOpen] = useState(false);
  const [submenu, setSubmenu] = useState<Submenu>(null);
  const [tagSearch, setTagSearch] = useState('');
  const lookups: FilterLookups = { currentUserId, users: members, tags, spaces };
  const removeLabel = t('taskmanagement.display.remove', 'Remove');
  const reverseLabel = t('taskmanagement.display.reverse', 'Reverse order');
  const choose = (next: Partial<FilterType>) => {
    handleFilter(next);
    setOpen(false);
    setSubmenu(null);
  };
  const lists = tags.filter((tag) => tag.isSprint);
  const plainTags = tags
    .filter((tag) => !tag.isSprint && (tag.name ?? '').toLowerCase().includes(tagSearch.trim().toLowerCase()))
    .slice(0, 10);

  const options = (kind: 'user' | 'list' | 'tag', entries: { id: string; label: string }[]) =>
    entries.length ? (
      entries.map((entry) => (
        <button key={entry.id} type="button" role="menuitem" onClick={() => choose({ filter: entry.id })}>
          {entry.label}
        </button>
      ))
    ) : (
      <button type="button" role="menuitem" onClick={() => choose({ filter: kind })}>
        {t(`taskmanagement.display.no_${kind}s`, `There are no ${kind}s`)}
      </button>
    );

  return (
    <div className="bl-display">
      <button
        type="button"
        className="bl-display__button"
        data-testid="display-button"
        onClick={() => setOpen((value) => !value)}
      >
        {t('general.display', 'Display')}
        {differsFromDefaults(filters, defaultFilters) && <span className="bl-display__dot" />}
      </button>
      <span className="bl-display__filter-text" data-testid="filter-text">
        {taskFilterText(filters.filter, lookups, t)}
      </span>
      {filters.completed !== 'all' && (
        <span className="bl-chip">
          {t(...COMPLETED_CHIPS[filters.completed])}
          <button type="button" aria-label={removeLabel} onClick={() => handleFilter({ completed: 'all' })}>
            ×
          </button>
        </span>
      )}
      {filters.order !== 'default' && (
        <span className="bl-chip">
          <button type="button" aria-label={reverseLabel} onClick={() => handleFilter({ asc: !filters.asc })}>
            {filters.asc ? '↓' : '↑'}
          </button>
          {orderChipText(filters.order, t)}
          <button type="button" aria-label={removeLabel} onClick={() => handleFilter({ order: 'default' })}>
            ×
          </button>
        </span>
      )}
      {filters.filter !== 'all' && (
        <span className="bl-chip" data-testid="filter-chip">
          {filterChipName(filters.filter, lookups)}
          <button type="button" aria-label={removeLabel} onClick={() => handleFilter({ filter: 'all' })}>
            ×
          </button>
        </span>
      )}
      {open && (
        <div className="bl-menu bl-display__menu" role="menu" data-testid="display-menu">
          {!overview && (
            <div className="bl-menu__row">
              <span className="bl-menu__label">{t('taskmanagement.display.view', 'View')}</span>
              <button type="button" aria-pressed={!filters.grid} onClick={() => choose({ grid: false })}>
                {t('taskmanagement.display.list', 'List')}
              </button>
              <button type="button" aria-pressed={filters.grid} onClick={() => choose({ grid: true })}>
                {t('taskmanagement.display.board', 'Board')}
              </button>
            </div>
          )}
          <div className="bl-menu__label">{t('general.filterby', 'Filter by')}</div>
          <div className="bl-menu__row">
            <button type="button" onClick={() => choose({ filter: 'all' })}>
              {t('taskmanagement.display.all', 'All')}
            </button>
            {(['user', 'priority', 'list', 'tag'] as const).map((kind) => (
              <button
                key={kind}
                type="button"
                aria-expanded={submenu === kind}
                onClick={() => setSubmenu(submenu === kind ? null : kind)}
              >
                {t(...FILTER_KINDS[kind])}
              </button>
            ))}
          </div>
          {submenu === 'user' &&
            options(
              'user',
              members.map((user) => ({ id: user.id, label: [user.firstname, user.lastname].filter(Boolean).join(' ') })),
            )}
          {submenu === 'priority' &&
            PRIORITY_FILTERS.map((priority) => (
              <button key={priority} type="button" role="menuitem" onClick={() => choose({ filter: priority })}>
                {priorityName(priority, t)}
              </button>
            ))}
          {submenu === 'list' &&
            options(
              'list',
              lists.map((tag) => ({ id: tag.id, label: tag.name ?? '' })),
            )}
          {submenu === 'tag' && (
            <>
              <input
                value={tagSearch}
                placeholder={t('taskmanagement.display.search', 'Search...')}
                onChange={(event) => setTagSearch(event.target.value)}
              />
              {options(
                'tag',
                plainTags.map((tag) => ({ id: tag.id, label: tag.name ?? '' })),
              )}
            </>
          )}
          {!overview && (
            <div className="bl-menu__row">
              <span className="bl-menu__label">{t('taskmanagement.display.groupby', 'Group by')}</span>
              {(['section', 'assignee', 'duedate'] as const).map((group) => (
                <button key={group} type="button" aria-pressed={filters.group === group} onClick={() => choose({ group })}>
                  {t(...GROUP_LABELS[group])}
                </button>
              ))}
            </div>
          )}
          <div className="bl-menu__row">
            <span className="bl-menu__label">{t('order.order_by', 'Order by')}</span>
            {ORDER_KEYS.map((order) => (
              <button key={order} type="button" aria-pressed={filters.order === order} onClick={() => choose({ order })}>
                {t(`order.${order}`, ORDER_LABELS[order])}
              </button>
            ))}
            <button type="button" aria-label={reverseLabel} onClick={() => choose({ asc: !filters.asc })}>
              {filters.asc ? '↓' : '↑'}
            </button>
          </div>
          {!overview && (
            <div className="bl-menu__row">
              <span className="bl-menu__label">{t('taskmanagement.completedtasks', 'Completed Tasks')}</span>
              {(Object.keys(COMPLETED_LABELS) as FilterType['completed'][]).map((completed) => (
                <button
                  key={completed}
                  type="button"
                  aria-pressed={filters.completed === completed}
                  onClick={() => choose({ completed })}
                >
                  {t(...COMPLETED_LABELS[completed])}
                </button>
              ))}
            </div>
          )}
          <button type="button" onClick={() => choose({ ...defaultFilters, search: filters.search })}>
            {t('general.reset', 'Reset')}
          </button>
        </div>
      )}
    </div>
  );
}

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
  const choose = (next: Partial<FilterType>) => {
    handleFilter(next);
    setOpen(false);
    setSubmenu(null);
  };
  const lists = tags.filter((tag) => tag.isSprint);
  const plainTags = tags
    .filter((tag) => !tag.isSprint && (tag.name ?? '').toLowerCase().includes(tagSearch.trim().toLowerCase()))
    .slice(0, 10);

  const options = (kind: string, entries: { id: string; label: string }[]) =>
    entries.length ? (
      entries.map((entry) => (
        <button key={entry.id} type="button" role="menuitem" onClick={() => choose({ filter: entry.id })}>
          {entry.label}
        </button>
      ))
    ) : (
      <button type="button" role="menuitem" onClick={() => choose({ filter: kind.toLowerCase() })}>
        There are no {kind}s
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
        {taskFilterText(filters.filter, lookups)}
      </span>
      {filters.completed !== 'all' && (
        <span className="bl-chip">
          Completed {COMPLETED_CHIPS[filters.completed]}
          <button type="button" aria-label="Remove" onClick={() => handleFilter({ completed: 'all' })}>
            ×
          </button>
        </span>
      )}
      {filters.order !== 'default' && (
        <span className="bl-chip">
          <button type="button" aria-label="Reverse order" onClick={() => handleFilter({ asc: !filters.asc })}>
            {filters.asc ? '↓' : '↑'}
          </button>
          {orderChipText(filters.order)}
          <button type="button" aria-label="Remove" onClick={() => handleFilter({ order: 'default' })}>
            ×
          </button>
        </span>
      )}
      {filters.filter !== 'all' && (
        <span className="bl-chip" data-testid="filter-chip">
          {filterChipName(filters.filter, lookups)}
          <button type="button" aria-label="Remove" onClick={() => handleFilter({ filter: 'all' })}>
            ×
          </button>
        </span>
      )}
      {open && (
        <div className="bl-menu bl-display__menu" role="menu" data-testid="display-menu">
          {!overview && (
            <div className="bl-menu__row">
              <span className="bl-menu__label">View</span>
              <button type="button" aria-pressed={!filters.grid} onClick={() => choose({ grid: false })}>
                List
              </button>
              <button type="button" aria-pressed={filters.grid} onClick={() => choose({ grid: true })}>
                Board
              </button>
            </div>
          )}
          <div className="bl-menu__label">{t('general.filterby', 'Filter by')}</div>
          <div className="bl-menu__row">
            <button type="button" onClick={() => choose({ filter: 'all' })}>
              All
            </button>
            {(['user', 'priority', 'list', 'tag'] as const).map((kind) => (
              <button
                key={kind}
                type="button"
                aria-expanded={submenu === kind}
                onClick={() => setSubmenu(submenu === kind ? null : kind)}
              >
                {kind === 'user' ? 'User' : kind === 'priority' ? 'Priority' : kind === 'list' ? 'List' : 'Tag'}
              </button>
            ))}
          </div>
          {submenu === 'user' &&
            options(
              'User',
              members.map((user) => ({ id: user.id, label: [user.firstname, user.lastname].filter(Boolean).join(' ') })),
            )}
          {submenu === 'priority' &&
            PRIORITY_FILTERS.map((priority) => (
              <button key={priority} type="button" role="menuitem" onClick={() => choose({ filter: priority })}>
                {priority.charAt(0).toUpperCase() + priority.slice(1)}
              </button>
            ))}
          {submenu === 'list' &&
            options(
              'List',
              lists.map((tag) => ({ id: tag.id, label: tag.name ?? '' })),
            )}
          {submenu === 'tag' && (
            <>
              <input value={tagSearch} placeholder="Search..." onChange={(event) => setTagSearch(event.target.value)} />
              {options(
                'Tag',
                plainTags.map((tag) => ({ id: tag.id, label: tag.name ?? '' })),
              )}
            </>
          )}
          {!overview && (
            <div className="bl-menu__row">
              <span className="bl-menu__label">Group by</span>
              {(['section', 'assignee', 'duedate'] as const).map((group) => (
                <button key={group} type="button" aria-pressed={filters.group === group} onClick={() => choose({ group })}>
                  {group === 'section' ? 'Section' : group === 'assignee' ? 'Assignee' : 'Due Date'}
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
            <button type="button" aria-label="Reverse order" onClick={() => choose({ asc: !filters.asc })}>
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
                  {COMPLETED_LABELS[completed]}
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

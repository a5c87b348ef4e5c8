import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { User } from '@/js/types';
import { useDialog } from '@/tessera';
import { Avatar } from '../Layout/Avatar';

export const fullName = (user: Pick<User, 'firstname' | 'lastname'>) => [user.firstname, user.lastname].filter(Boolean).join(' ');

/** Users whose full name contains the search text, ignoring case. */
export function filterUsersByName(users: readonly User[], search: string): User[] {
  const needle = search.trim().toLowerCase();
  if (!needle) return [...users];
  return users.filter((user) => `${user.firstname ?? ''} ${user.lastname ?? ''}`.toLowerCase().includes(needle));
}

/** Someone invited by address who never finished signing up has no name yet. */
export const hasRegistered = (user: Pick<User, 'firstname' | 'lastname'>) => Boolean(user.firstname || user.lastname);

export interface UserPickerProps {
  users: readonly User[];
  selected: readonly string[];
  onToggle(userId: string): void;
}

/** The team's users with a name search; picking toggles a user. */
export function UserPicker({ users, selected, onToggle }: UserPickerProps) {
  const { t } = useTranslation('global');
  const { showToast } = useDialog();
  const [search, setSearch] = useState('');
  const shown = useMemo(() => filterUsersByName(users, search), [users, search]);
  return (
    <div className="bl-user-picker" data-testid="user-picker">
      <input
        className="bl-input"
        placeholder={t('profile.admins.searchbyname', 'Search by name')}
        value={search}
        onChange={(event) => setSearch(event.target.value)}
      />
      <div className="bl-user-picker-list">
        {shown.map((user) => (
          <button
            key={user.id}
            type="button"
            className="bl-menu-item"
            aria-checked={selected.includes(user.id)}
            onClick={() => {
              if (!hasRegistered(user)) {
                showToast({
                  variant: 'info',
                  title: 'User must register first',
                  description: 'This user needs to complete registration before being invited to a space.',
                });
                return;
              }
              onToggle(user.id);
            }}
          >
            <Avatar picture={user.profileImg} name={user.firstname} fallback="U" size={22} />
            <span>{fullName(user) || user.email}</span>
            {selected.includes(user.id) && <span className="bl-menu-check">✓</span>}
          </button>
        ))}
      </div>
    </div>
  );
}

export function UserChip({ user, onRemove }: { user: User; onRemove(): void }) {
  return (
    <span className="bl-chip" data-user-id={user.id}>
      <Avatar picture={user.profileImg} name={user.firstname} fallback="U" size={18} />
      {fullName(user) || user.email}
      <button type="button" aria-label="Remove" className="bl-chip-remove" onClick={onRemove}>
        ×
      </button>
    </span>
  );
}

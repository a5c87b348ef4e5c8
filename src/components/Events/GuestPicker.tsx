import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { User } from '@/js/types';
import { validateEmail } from '@/js/utils';
import { Avatar } from '@/components/Dashboard/Layout/Avatar';

export type GuestStatus = 'accepted' | 'rejected' | 'invited';
const STATUS_COLORS: Record<GuestStatus, string> = { accepted: '#2fb463', rejected: '#e5484d', invited: '#f5b400' };

export interface GuestPickerProps {
  users: User[];
  meId?: string;
  guests: string[];
  addresses: string[];
  statusOf?(id: string): GuestStatus | undefined;
  disabled?: boolean;
  onChange(guests: string[], addresses: string[]): void;
}

const fullName = (u: User) => `${u.firstname ?? ''} ${u.lastname ?? ''}`.trim();

/** Team members picked by name or e-mail, and outside guests by e-mail address. */
export function GuestPicker({ users, meId, guests, addresses, statusOf, disabled, onChange }: GuestPickerProps) {
  const { t } = useTranslation('global');
  const [query, setQuery] = useState('');
  const [open, setOpen] = useState(false);
  const q = query.trim().toLowerCase();
  const matches = users.filter(
    (u) =>
      u.id !== meId &&
      !guests.includes(u.id) &&
      (fullName(u).toLowerCase().includes(q) || (u.email ?? '').toLowerCase().includes(q)),
  );
  const offerAddress = matches.length === 0 && validateEmail(q) && !addresses.includes(q);
  const byId = new Map(users.map((u) => [u.id, u]));

  return (
    <div className="bl-guests">
      {!disabled && (
        <div className="bl-guest-search">
          <input
            className="bl-input"
            data-testid="guest-search"
            placeholder={t('calendar_events.guest_search', 'Type name or email...')}
            value={query}
            onFocus={() => setOpen(true)}
            onBlur={() => setTimeout(() => setOpen(false), 100)}
            onChange={(e) => {
              setQuery(e.target.value);
              setOpen(true);
            }}
          />
          {open && q !== '' && (
            <ul className="bl-guest-options" role="listbox">
              {matches.map((u) => (
                <li key={u.id}>
                  <button
                    type="button"
                    onMouseDown={(e) => e.preventDefault()}
                    onClick={() => {
                      onChange([...guests, u.id], addresses);
                      setQuery('');
                    }}
                  >
                    {fullName(u) || u.email}
                  </button>
                </li>
              ))}
              {offerAddress && (
                <li>
                  <button
                    type="button"
                    onMouseDown={(e) => e.preventDefault()}
                    onClick={() => {
                      onChange(guests, [...addresses, q]);
                      setQuery('');
                    }}
                  >
                    {q}
                  </button>
                </li>
              )}
            </ul>
          )}
        </div>
      )}
      {guests.length + addresses.length === 0 ? (
        <p className="bl-muted">{t('calendar_events.no_guests', 'No guests added yet.')}</p>
      ) : (
        <ul className="bl-guest-list" data-testid="guest-list">
          {guests.map((id) => {
            const user = byId.get(id);
            const status = statusOf?.(id);
            return (
              <li key={id}>
                <Avatar picture={user?.profileImg} name={user?.firstname} fallback={user?.firstname?.[0] ?? 'U'} size={22} />
                <span>
                  {user ? user.firstname || user.email : id} {user?.lastname ?? ''}
                </span>
                {status && <span className="bl-status-dot" style={{ background: STATUS_COLORS[status] }} aria-label={status} />}
                {!disabled && (
                  <button
                    type="button"
                    aria-label="×"
                    onClick={() =>
                      onChange(
                        guests.filter((g) => g !== id),
                        addresses,
                      )
                    }
                  >
                    ×
                  </button>
                )}
              </li>
            );
          })}
          {addresses.map((address) => (
            <li key={address}>
              <Avatar name={address} fallback={address[0]?.toUpperCase() ?? 'U'} size={22} />
              <span>{address}</span>
              {!disabled && (
                <button
                  type="button"
                  aria-label="×"
                  onClick={() =>
                    onChange(
                      guests,
                      addresses.filter((a) => a !== address),
                    )
                  }
                >
                  ×
                </button>
              )}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { CalendarAccount } from '@/js/types';
import { Dialog } from '@/tessera';
import { tasksFeedOn, useCalendar, type SyncedCalendar } from '@/hooks/events';
import { ENTRY_COLORS } from './labels';
import './events.css';

type Tab = 'google' | 'features';

interface CalendarSelectorProps {
  calendars: SyncedCalendar[];
  onToggle(calendar: SyncedCalendar, selected: boolean): void;
}

/** The calendars of one Google account, each with a box for whether the agenda shows it. */
export function CalendarSelector({ calendars, onToggle }: CalendarSelectorProps) {
  const { t } = useTranslation('global');
  if (calendars.length === 0)
    return (
      <p className="bl-muted" data-testid="no-calendars">
        {t('calendar.noCalendarsForAccount', 'No calendars found for this account, or still loading.')}
      </p>
    );
  return (
    <ul className="bl-sync-list">
      {calendars.map((calendar) => (
        <li key={calendar.id}>
          <label className="bl-sync-row" data-testid="calendar-choice">
            <input type="checkbox" checked={calendar.selected} onChange={(e) => onToggle(calendar, e.target.checked)} />
            <span className="bl-sync-dot" style={{ background: calendar.backgroundColor ?? ENTRY_COLORS.external }} />
            <span className="bl-sync-title" title={calendar.description ?? calendar.title}>
              {calendar.title}
            </span>
          </label>
        </li>
      ))}
    </ul>
  );
}

function AccountRow({
  account,
  selected,
  onSelect,
  onRemove,
}: {
  account: CalendarAccount;
  selected: boolean;
  onSelect(): void;
  onRemove(): void;
}) {
  const { t } = useTranslation('global');
  return (
    <li className="bl-sync-account" data-selected={selected || undefined} data-testid="calendar-account">
      <button type="button" className="bl-sync-account-pick" onClick={onSelect}>
        {account.picture ? (
          <img src={account.picture} alt="" width={24} height={24} />
        ) : (
          <span className="bl-sync-avatar">{(account.email ?? '?').charAt(0).toUpperCase()}</span>
        )}
        <span className="bl-sync-title" title={account.email ?? ''}>
          {account.email}
        </span>
      </button>
      <button
        type="button"
        className="bl-sync-remove"
        aria-label={t('calendar.removeAccount', 'Remove account')}
        title={t('calendar.removeAccount', 'Remove account')}
        onClick={onRemove}
      >
        ×
      </button>
      {account.error && (
        <p className="bl-sync-error" role="alert">
          {account.error}
        </p>
      )}
    </li>
  );
}

/** The "syncCalendar" dialog: connected Google accounts and their calendars, and the built-in feeds. */
export default function SyncCalendar({ onClose }: { onClose(): void }) {
  const { t } = useTranslation('global');
  const [tab, setTab] = useState<Tab>('google');
  const {
    calendars,
    accounts,
    selectedAccount,
    setSelectedAccount,
    handleGoogleCalendar,
    selectCalendar,
    removeCalendarAccount,
    syncFeatureCalendar,
  } = useCalendar();
  const googleAccounts = accounts.filter((a) => a.type === 'google');
  const tasksOn = tasksFeedOn(accounts);
  const connect = () => void handleGoogleCalendar();

  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <Dialog.Content variant="light" className="bl-sync-dialog" data-testid="sync-calendar">
        <Dialog.Title>
          <span aria-hidden="true">📅 </span>
          {t('calendar.calendarsync', 'Calendar Syncronization')}
        </Dialog.Title>
        <Dialog.Description>
          {t('calendar.syncHint', 'Sync your calendars to get the latest events and tasks.')}
        </Dialog.Description>
        <div className="bl-sync-tabs" role="tablist">
          <button type="button" role="tab" aria-selected={tab === 'google'} onClick={() => setTab('google')}>
            {t('calendar.googleTabTitle', 'Google Calendar')}
          </button>
          <button type="button" role="tab" aria-selected={tab === 'features'} onClick={() => setTab('features')}>
            {t('calendar.featuresTabTitle', 'Brisklane Features')}
          </button>
        </div>
        {tab === 'features' ? (
          <label className="bl-sync-row bl-sync-feature" data-testid="tasks-feed">
            <input type="checkbox" checked={tasksOn} onChange={() => void syncFeatureCalendar('tasks', !tasksOn)} />
            <span className="bl-sync-dot" style={{ background: ENTRY_COLORS.task }} />
            <span>
              <strong>{t('categories.tasks', 'Tasks')}</strong>
              <br />
              <span className="bl-muted">{t('calendar.dealdlinetasks', 'Deadlines of all pending tasks assigned to you')}</span>
            </span>
          </label>
        ) : googleAccounts.length === 0 ? (
          <div className="bl-sync-empty">
            <img src="/images/collages/EmptyUsers.svg" alt="" width={160} />
            <p>{t('calendar.no-calendar', "Looks like you didn't sync an account yet")}</p>
            <button type="button" className="bl-button" data-primary="" data-testid="connect-google" onClick={connect}>
              {t('calendar.sync-calendar', 'Synchronize a New Google Account')}
            </button>
          </div>
        ) : (
          <div className="bl-sync-columns">
            <section>
              <h3>{t('calendar.googlecalendars', 'Google Accounts')}</h3>
              <ul className="bl-sync-list">
                {googleAccounts.map((account) => (
                  <AccountRow
                    key={account.id}
                    account={account}
                    selected={account.id === selectedAccount}
                    onSelect={() => setSelectedAccount(account.id)}
                    onRemove={() => void removeCalendarAccount(account.id)}
                  />
                ))}
              </ul>
              <button type="button" className="bl-button" data-testid="connect-google" onClick={connect}>
                {t('calendar.sync-another-calendar', 'Sync Account')}
              </button>
            </section>
            <section>
              <h3>{t('calendar.sync-calendars', 'Sync Calendars')}</h3>
              <CalendarSelector
                calendars={calendars.filter((c) => c.account === selectedAccount)}
                onToggle={(calendar, selected) => void selectCalendar(calendar, selected)}
              />
            </section>
          </div>
        )}
      </Dialog.Content>
    </Dialog>
  );
}

import { useCallback, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useDashboardStore } from '@/components/stores';
import { useCurrentUser } from '@/hooks/users';
import { Avatar } from '../Avatar';
import { Menu } from '../Menu';
import { Notifications } from '../Notifications/Notifications';
import { Navigation } from './Navigation';
import { Settings } from './Settings';

export const TOP_BAR_HEIGHT = 48;

export function TopBar() {
  const { t } = useTranslation('global');
  const { user } = useCurrentUser();
  const setModal = useDashboardStore((s) => s.setModal);
  const slidebar = useDashboardStore((s) => s.slidebar);
  const chatId = useDashboardStore((s) => s.chatId);
  const setSlidebar = useDashboardStore((s) => s.setSlidebar);
  const [accountOpen, setAccountOpen] = useState(false);
  const closeAccount = useCallback(() => setAccountOpen(false), []);
  return (
    <header className="bl-topbar" style={{ height: TOP_BAR_HEIGHT }}>
      <Navigation />
      <button type="button" className="bl-search" data-testid="search-button" onClick={() => setModal('search')}>
        {t('taskmanagement.search', 'Search')}
      </button>
      <div className="bl-topbar-actions">
        {!user?.deviceId && (
          <button
            type="button"
            className="bl-icon-button"
            title={t('phone.title', 'Download the App')}
            aria-label={t('phone.title', 'Download the App')}
            onClick={() => setModal('phone')}
          >
            ⤓
          </button>
        )}
        <button
          type="button"
          className="bl-icon-button"
          title={t('general.calendar', 'Calendar')}
          aria-label={t('general.calendar', 'Calendar')}
          aria-pressed={Boolean(slidebar || chatId)}
          data-testid="calendar-toggle"
          onClick={() => setSlidebar(slidebar === 'calendar' ? null : 'calendar')}
        >
          ▦
        </button>
        <Notifications />
        <div className="bl-account">
          <button
            type="button"
            className="bl-account-button"
            title={t('profile.profile', 'Profile')}
            aria-label={t('profile.profile', 'Profile')}
            aria-haspopup="menu"
            data-testid="account-button"
            onClick={() => setAccountOpen((value) => !value)}
          >
            <Avatar picture={user?.profileImg} name={user?.firstname} fallback="U" size={30} />
          </button>
          <Menu open={accountOpen} onClose={closeAccount} placement="below-end" label={t('profile.profile', 'Profile')}>
            <Settings onDone={closeAccount} />
          </Menu>
        </div>
      </div>
    </header>
  );
}

import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router-dom';
import { useSignOut } from '@/hooks/auth/use-sign-out';
import { useCurrentUser } from '@/hooks/users';
import { useParams } from '@/hooks/use-params-wrapper';
import { Avatar } from '../Avatar';
import { MenuItem } from '../Menu';
import { showSupportChat } from '../use-crisp';

/** The account menu. */
export function Settings({ onDone }: { onDone(): void }) {
  const { t } = useTranslation('global');
  const navigate = useNavigate();
  const { user } = useCurrentUser();
  const { project } = useParams();
  const signOut = useSignOut();
  const fullName = [user?.firstname, user?.lastname].filter(Boolean).join(' ');
  const act = (action: () => void) => () => {
    onDone();
    action();
  };
  return (
    <div data-testid="account-menu">
      <div className="bl-account-header">
        <Avatar picture={user?.profileImg} name={user?.firstname} fallback="U" size={36} />
        <div>
          <div className="bl-account-name">{fullName}</div>
          <div className="bl-account-email">{user?.email}</div>
        </div>
      </div>
      <MenuItem onSelect={act(() => navigate(`/${project ?? 'overview'}/profile`))}>
        {t('categories.preferences', 'Preferences')}
      </MenuItem>
      <MenuItem onSelect={act(showSupportChat)}>{t('categories.livesupport', 'Live Support')}</MenuItem>
      <MenuItem onSelect={act(() => void signOut())}>{t('categories.logout', 'Logout')}</MenuItem>
    </div>
  );
}

import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router-dom';
import { useApolloClient } from '@apollo/client/react';
import { GET_REFERRAL_TOKEN } from '@/js/queries';
import { useSignOut } from '@/hooks/auth/use-sign-out';
import { useTeamCurrent } from '@/hooks/teams';
import { useCurrentUser } from '@/hooks/users';
import { useParams } from '@/hooks/use-params-wrapper';
import { openReferralWidget, referralsConfigured } from '@/utils/analytics/referrals';
import { Avatar } from '../Avatar';
import { MenuItem } from '../Menu';
import { showSupportChat, supportChatConfigured } from '../use-crisp';

/**
 * The account menu. The support chat and the referral widget are outside services: their
 * entries show only when the deployment configured them, so nothing here is a dead click.
 */
export function Settings({ onDone }: { onDone(): void }) {
  const { t } = useTranslation('global');
  const navigate = useNavigate();
  const client = useApolloClient();
  const { user } = useCurrentUser();
  const { team } = useTeamCurrent({ skip: !referralsConfigured() });
  const { project } = useParams();
  const signOut = useSignOut();
  const fullName = [user?.firstname, user?.lastname].filter(Boolean).join(' ');
  const act = (action: () => void) => () => {
    onDone();
    action();
  };
  const fetchReferralToken = async () => {
    const { data } = await client.query<{ getReferralToken: string | null }>({
      query: GET_REFERRAL_TOKEN,
      fetchPolicy: 'network-only',
    });
    return data?.getReferralToken ?? null;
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
      {supportChatConfigured() && (
        <MenuItem onSelect={act(showSupportChat)}>{t('categories.livesupport', 'Live Support')}</MenuItem>
      )}
      {referralsConfigured() && user && (
        <MenuItem onSelect={act(() => void openReferralWidget(user, team ?? {}, fetchReferralToken))}>
          {t('categories.referrals', 'Referrals')}
        </MenuItem>
      )}
      <MenuItem onSelect={act(() => void signOut())}>{t('categories.logout', 'Logout')}</MenuItem>
    </div>
  );
}

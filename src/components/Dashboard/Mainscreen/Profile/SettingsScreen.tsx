import { useTranslation } from 'react-i18next';
import { NavLink } from 'react-router-dom';
import { Avatar } from '@/components/Dashboard/Layout/Avatar';
import { useChecklistStore } from '@/components/stores';
import { checklistProgress, useOnboardingChecklist } from '@/hooks/onboarding';
import { useTeamCurrent } from '@/hooks/teams';
import { useCurrentUser, useUserUpdate } from '@/hooks/users';
import { useParams } from '@/hooks/use-params-wrapper';
import { useDialog } from '@/tessera';
import { profileTabFor, type ProfileTab } from '../../dashboard-route';
import { AccountPreferences } from './AccountPreferences';
import { Agents } from './Agents';
import { Analytics } from './Analytics';
import { NotificationPreferences } from './NotificationPreferences';
import { Reports } from './Reports';
import { Integrations, Members, TeamSettings } from './TeamPages';
import { cropPicture } from '@/utils/helpers/crop-picture';
import './agents.css';
import './settings.css';

const DRAWER: ReadonlyArray<{ group: [string, string]; entries: ReadonlyArray<[ProfileTab, string, string]> }> = [
  {
    group: ['settings_page.my_account', 'My Account'],
    entries: [
      ['preferences', 'settings_page.preferences', 'Preferences'],
      ['notifications', 'settings_page.notifications', 'Notifications'],
      ['analytics', 'settings_page.analytics', 'Analytics'],
    ],
  },
  {
    group: ['settings_page.team', 'Team'],
    entries: [
      ['team-settings', 'settings_page.team_general', 'General'],
      ['agents', 'settings_page.agents', 'Agents'],
      ['members', 'settings_page.members', 'Members'],
      ['integrations', 'settings_page.integrations', 'Integrations'],
      ['reports', 'settings_page.reports_ai', 'Reports AI'],
    ],
  },
];

function TabContent({ tab }: { tab: ProfileTab }) {
  switch (tab) {
    case 'notifications':
      return <NotificationPreferences />;
    case 'analytics':
      return <Analytics />;
    case 'reports':
      return <Reports />;
    case 'team-settings':
      return <TeamSettings />;
    case 'agents':
      return <Agents />;
    case 'members':
      return <Members />;
    case 'integrations':
      return <Integrations />;
    default:
      return <AccountPreferences />;
  }
}

function DrawerHead() {
  const { t } = useTranslation('global');
  const { user } = useCurrentUser();
  const { team } = useTeamCurrent();
  const { updateUser } = useUserUpdate();
  const { showToast } = useDialog();
  const { checklist, restoreChecklist } = useOnboardingChecklist();
  const progress = checklistProgress(checklist, team?.onboarding);
  const choosePicture = async (file: File | undefined) => {
    if (!file) return;
    try {
      await updateUser({ profileImg: await cropPicture(file, 150, 150) });
    } catch (error) {
      showToast({ variant: 'error', title: t('settings_page.error', 'Error'), description: (error as Error).message });
    }
  };
  return (
    <div className="bl-settings-drawer-head">
      <label className="bl-settings-picture" title={t('settings_page.change_picture', 'Change picture')}>
        <Avatar picture={user?.profileImg} name={user?.firstname} fallback="?" size={56} />
        <input
          type="file"
          accept="image/png,image/jpeg"
          hidden
          onChange={(event) => void choosePicture(event.target.files?.[0])}
        />
      </label>
      <strong>{`${user?.firstname ?? ''} ${user?.lastname ?? ''}`.trim()}</strong>
      <small>{user?.email}</small>
      {progress.percent < 100 && (
        <p className="bl-settings-progress" data-testid="drawer-checklist">
          {t('settings_page.getting_started', 'Getting started')}: {progress.done}/{progress.total}{' '}
          <button
            type="button"
            onClick={() => {
              void restoreChecklist();
              useChecklistStore.getState().setModalType('main');
            }}
          >
            {t('settings_page.open', 'Open')} →
          </button>
        </p>
      )}
    </div>
  );
}

/** The settings area: a drawer of tabs beside the chosen tab. */
export function SettingsScreen() {
  const { t } = useTranslation('global');
  const { project, id } = useParams();
  const tab = profileTabFor(id);
  const base = `/${project ?? 'overview'}/profile`;
  return (
    <div className="bl-settings" data-testid="settings">
      <nav className="bl-settings-drawer">
        <DrawerHead />
        {DRAWER.map(({ group: [groupKey, groupFallback], entries }) => (
          <div key={groupKey}>
            <h4>{t(groupKey, groupFallback)}</h4>
            {entries.map(([entry, key, fallback]) => (
              <NavLink
                key={entry}
                to={entry === 'preferences' ? base : `${base}/${entry}`}
                className={() => (entry === tab ? 'bl-settings-entry active' : 'bl-settings-entry')}
                data-testid={`settings-tab-${entry}`}
              >
                {t(key, fallback)}
              </NavLink>
            ))}
          </div>
        ))}
      </nav>
      <div className="bl-settings-content">
        <TabContent tab={tab} />
      </div>
    </div>
  );
}

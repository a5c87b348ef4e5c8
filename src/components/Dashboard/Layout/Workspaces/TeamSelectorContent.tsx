import { useTranslation } from 'react-i18next';
import { useTeam } from '@/hooks/teams';
import { teamDisplayName } from '@/hooks/teams/team-address';
import { MenuItem, MenuSeparator } from '../Menu';
import { ProductLogo } from './ProductLogo';

/** Every team of the user, the current one checked, then creation and settings. */
export function TeamSelectorContent({ onDone }: { onDone(): void }) {
  const { t } = useTranslation('global');
  const { team, teams, changeTeam, handleCreate, navigateToTeam } = useTeam();
  return (
    <div data-testid="team-selector">
      <div className="bl-menu-heading">{t('workspaces.teams', 'Teams')}</div>
      <div className="bl-team-list">
        {teams.map((entry) => (
          <MenuItem
            key={entry.id}
            checked={entry.id === team?.id}
            onSelect={() => {
              onDone();
              if (entry.id !== team?.id) void changeTeam(entry);
            }}
          >
            {entry.logo ? <img src={entry.logo} alt="" className="bl-team-logo" /> : <ProductLogo size={20} />}
            <span data-team-name="">{teamDisplayName(entry.name)}</span>
          </MenuItem>
        ))}
      </div>
      <MenuSeparator />
      <MenuItem
        onSelect={() => {
          onDone();
          handleCreate();
        }}
      >
        {t('workspaces.addworkspace', 'Create New Team')}
      </MenuItem>
      <MenuItem
        onSelect={() => {
          onDone();
          navigateToTeam();
        }}
      >
        {t('workspaces.workspacesettings', 'Team Settings')}
      </MenuItem>
    </div>
  );
}

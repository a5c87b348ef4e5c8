import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Avatar } from '@/components/Dashboard/Layout/Avatar';
import { useDashboardStore } from '@/components/stores';
import { useTeam } from '@/hooks/teams/use-team';
import { useCurrentUser } from '@/hooks/users';
import { useDialog } from '@/tessera';
import { config } from '@/utils/startup/config';
import { cropPicture } from '@/utils/helpers/crop-picture';
import { teamAddressLabel } from './team-address';

/** The team's members, each removable by others, and the way to invite more. */
export function Members() {
  const { t } = useTranslation('global');
  const { team, removeUserTeam } = useTeam();
  const { userId } = useCurrentUser();
  const { showToast } = useDialog();
  const members = team?.users ?? [];
  const remove = async (id: string) => {
    if (id === userId) {
      showToast({ variant: 'info', title: t('settings_page.cannot_remove_self', 'You cannot remove yourself.') });
      return;
    }
    if (await removeUserTeam(id))
      showToast({
        variant: 'success',
        title: t('settings_page.team_account', 'Team Account '),
        description: t('settings_page.updated', 'updated!'),
      });
  };
  return (
    <section className="bl-settings-page" data-testid="members">
      <h2>
        {t('settings_page.members', 'Members')} · {members.length}
      </h2>
      <ul className="bl-member-list">
        {members.map((member) => (
          <li key={member.id} data-testid="member-row">
            <Avatar picture={member.profileImg} name={member.firstname || member.email} fallback="?" size={32} />
            <span>
              {member.firstname || member.lastname ? `${member.firstname ?? ''} ${member.lastname ?? ''}`.trim() : member.email}
            </span>
            <button type="button" onClick={() => void remove(member.id)}>
              {t('settings_page.remove', 'Remove')}
            </button>
          </li>
        ))}
      </ul>
      <div className="bl-settings-actions">
        <button type="button" className="bl-primary" onClick={() => useDashboardStore.getState().setModal('inviteTeam')}>
          {t('settings_page.invite_member', 'Invite members')}
        </button>
      </div>
    </section>
  );
}

/** The team's logo, name and address, the AI-mention switch, and leaving the team. */
export function TeamSettings() {
  const { t } = useTranslation('global');
  const { team, handleSubmit, handleUpdateSettings, handleLeave } = useTeam();
  const { openDialog, showToast } = useDialog();
  const [draft, setDraft] = useState({ name: '', url: '', logo: null as string | null });
  const [loadedFor, setLoadedFor] = useState<string | null>(null);
  // The form starts from the team once it is known, and again when the team changes.
  if (team && loadedFor !== team.id) {
    setLoadedFor(team.id);
    setDraft({ name: team.name ?? '', url: team.url ?? '', logo: team.logo ?? null });
  }
  const changed =
    Boolean(team) &&
    (draft.name !== (team?.name ?? '') || draft.url !== (team?.url ?? '') || draft.logo !== (team?.logo ?? null));

  const chooseLogo = async (file: File | undefined) => {
    if (!file) return;
    try {
      const logo = await cropPicture(file, 300, 200);
      setDraft((now) => ({ ...now, logo }));
    } catch (error) {
      showToast({ variant: 'error', title: t('settings_page.error', 'Error'), description: (error as Error).message });
    }
  };

  return (
    <section className="bl-settings-page" data-testid="team-settings">
      <h2>{t('settings_page.team_general', 'General')}</h2>
      <div className="bl-settings-card">
        <label className="bl-team-logo">
          {draft.logo ? (
            <img src={draft.logo} alt="" width={150} height={100} />
          ) : (
            <span>{t('settings_page.change_logo', 'Change Logo')}</span>
          )}
          <input
            type="file"
            accept="image/png,image/jpeg"
            hidden
            onChange={(event) => void chooseLogo(event.target.files?.[0])}
          />
        </label>
        <label>
          <span>{t('settings_page.team_name', 'Team name')}</span>
          <input value={draft.name} onChange={(event) => setDraft({ ...draft, name: event.target.value })} />
        </label>
        <label>
          <span>{t('settings_page.team_address', 'Team address')}</span>
          <span className="bl-settings-row">
            <input value={draft.url} onChange={(event) => setDraft({ ...draft, url: teamAddressLabel(event.target.value) })} />
            <span>.{config.platformHost}</span>
          </span>
        </label>
        <div className="bl-settings-actions">
          <button
            type="button"
            className="bl-primary"
            disabled={!changed}
            onClick={() => void handleSubmit({ name: draft.name.trim(), url: draft.url, logo: draft.logo })}
          >
            {t('settings_page.update', 'Update')}
          </button>
        </div>
      </div>
      <div className="bl-settings-card bl-settings-row">
        <span>{t('settings_page.brain_mention', 'The assistant answers when it is mentioned')}</span>
        <label className="bl-switch">
          <input
            type="checkbox"
            role="switch"
            aria-label={t('settings_page.brain_mention', 'The assistant answers when it is mentioned')}
            checked={team?.brainMention === true}
            onChange={(event) => void handleUpdateSettings({ brainMention: event.target.checked })}
          />
          <span aria-hidden="true" />
        </label>
      </div>
      <div className="bl-settings-card bl-settings-row bl-settings-danger">
        <span>{t('settings_page.leave_team', 'Leave Team')}</span>
        <button
          type="button"
          className="bl-danger"
          onClick={() =>
            openDialog({
              title: t('settings_page.leave_team', 'Leave Team'),
              body: t('settings_page.sure_leave', 'Are you sure you want to leave this team?'),
              primaryButton: { text: t('settings_page.cancel', 'Cancel') },
              secondaryButton: { text: t('settings_page.leave', 'Leave'), variant: 'danger', onClick: () => void handleLeave() },
            })
          }
        >
          {t('settings_page.leave_team', 'Leave Team')}
        </button>
      </div>
    </section>
  );
}

/** Code-host and calendar connections. The code host needs the operator's app, which this service has not. */
export function Integrations() {
  const { t } = useTranslation('global');
  return (
    <section className="bl-settings-page" data-testid="integrations">
      <h2>{t('settings_page.integrations', 'Integrations')}</h2>
      <div className="bl-settings-card">
        <strong>GitHub</strong>
        <p className="bl-settings-hint" data-testid="github-not-configured">
          {t(
            'settings_page.github_not_configured',
            'The GitHub integration is not configured on this service. Ask your administrator to set it up.',
          )}
        </p>
        <button type="button" disabled>
          {t('settings_page.install', 'Install')}
        </button>
      </div>
      <div className="bl-settings-card bl-settings-row">
        <strong>{t('settings_page.calendar', 'External calendar')}</strong>
        <button type="button" onClick={() => useDashboardStore.getState().setModal('syncCalendar')}>
          {t('settings_page.connect', 'Connect')}
        </button>
      </div>
    </section>
  );
}

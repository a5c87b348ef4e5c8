import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router-dom';
import { useDashboardStore } from '@/components/stores';
import { useAiConversationsCreate } from '@/hooks/ai';
import { checklistProgress, useOnboardingChecklist, type PersonalItem } from '@/hooks/onboarding';
import { completeOnboarding, useConfigureWorkspace, useTeamCurrent } from '@/hooks/teams';
import { useParams } from '@/hooks/use-params-wrapper';
import { useDialog } from '@/tessera';
import { openWindow } from '@/utils/helpers/open-window';
import { config } from '@/utils/startup/config';
import './onboarding.css';

const PERSONAL: ReadonlyArray<[PersonalItem, string]> = [
  ['learnBasics', 'Learn the Basics'],
  ['inviteTeam', 'Invite Your Team'],
  ['joinCommunity', 'Join Our Community'],
  ['personalizePlatform', 'Personalize Platform'],
  ['checkoutAiAgents', 'Check Out AI Agents'],
  ['askAiForHelp', 'Ask AI for Help'],
  ['downloadApp', 'Download Apps'],
];

/** The getting-started checklist at the bottom right of every dashboard screen. */
export function ChecklistPopup() {
  const { t } = useTranslation('global');
  const navigate = useNavigate();
  const { project } = useParams();
  const { openDialog } = useDialog();
  const { team } = useTeamCurrent();
  const { configureWorkspace } = useConfigureWorkspace();
  const { setAiConversation } = useAiConversationsCreate();
  const { checklist, isDismissed, markComplete, dismissChecklist, loading } = useOnboardingChecklist();
  const [open, setOpen] = useState(true);
  if (loading || isDismissed) return null;
  const progress = checklistProgress(checklist, team?.onboarding);
  const profile = `/${project ?? 'overview'}/profile`;

  const act: Record<PersonalItem, () => void> = {
    learnBasics: () => {
      openWindow({ url: config.helpCentre });
      void markComplete('learnBasics');
    },
    inviteTeam: () => {
      useDashboardStore.getState().setModal('inviteTeam');
      void markComplete('inviteTeam');
    },
    joinCommunity: () => {
      openWindow({ url: config.community });
      void markComplete('joinCommunity');
    },
    personalizePlatform: () => {
      navigate(profile);
      void markComplete('personalizePlatform');
    },
    checkoutAiAgents: () => {
      navigate(`${profile}/agents`);
      void markComplete('checkoutAiAgents');
    },
    askAiForHelp: () => {
      void setAiConversation({ variables: { type: 'basic' }, forceFullScreen: true }).finally(
        () => void markComplete('askAiForHelp'),
      );
    },
    downloadApp: () => {
      openWindow({ url: config.downloads });
      void markComplete('downloadApp');
    },
  };
  const teamDone = (key: 'setupWorkspace' | 'configureWorkspace') => team?.onboarding?.[key] === true;
  const configure = () => {
    navigate(`${profile}/team-settings`);
    if (team)
      void configureWorkspace(team.id, { ...completeOnboarding(team.onboarding), configureWorkspace: true }).catch(
        () => undefined,
      );
  };

  const row = (key: string, done: boolean, title: string, onClick: () => void) => (
    <li key={key}>
      <button type="button" className={done ? 'done' : ''} disabled={done} onClick={onClick} data-testid={`checklist-${key}`}>
        <span aria-hidden="true">{done ? '✓' : '○'}</span>
        <span>{title}</span>
      </button>
    </li>
  );

  return (
    <aside className="bl-checklist" data-testid="checklist">
      <header>
        <button type="button" className="bl-checklist-head" aria-expanded={open} onClick={() => setOpen(!open)}>
          <strong>{t('onboarding_page.getting_started', 'Getting Started')}</strong>
          <span data-testid="checklist-count">
            {progress.done}/{progress.total} {t('onboarding_page.completed', 'completed')}
          </span>
          <span className="bl-checklist-bar">
            <span style={{ width: `${progress.percent}%` }} />
          </span>
        </button>
        <button
          type="button"
          aria-label={t('onboarding_page.dismiss_hide', 'Hide')}
          onClick={() =>
            openDialog({
              title: t('onboarding_page.dismiss_title', 'Hide Getting Started?'),
              body: t(
                'onboarding_page.dismiss_body',
                'This will hide the checklist from your dashboard. You can reopen it anytime from your Profile.',
              ),
              primaryButton: { text: t('settings_page.cancel', 'Cancel') },
              secondaryButton: { text: t('onboarding_page.dismiss_hide', 'Hide'), onClick: () => void dismissChecklist() },
            })
          }
        >
          ×
        </button>
      </header>
      {open && (
        <div className="bl-checklist-list">
          <h4>{t('onboarding_page.personal', 'Personal')}</h4>
          <ul>
            {PERSONAL.map(([key, fallback]) => row(key, checklist[key], t(`onboarding_page.item_${key}`, fallback), act[key]))}
          </ul>
          <h4>{t('onboarding_page.team', 'Team')}</h4>
          <ul>
            {row(
              'setupWorkspace',
              teamDone('setupWorkspace'),
              t('onboarding_page.item_setupWorkspace', 'Setup Workspace'),
              () => {
                const store = useDashboardStore.getState();
                store.setStep(1);
                store.setModal('welcomeuser');
              },
            )}
            {row(
              'configureWorkspace',
              teamDone('configureWorkspace'),
              t('onboarding_page.item_configureWorkspace', 'Configure Workspace'),
              configure,
            )}
          </ul>
        </div>
      )}
    </aside>
  );
}

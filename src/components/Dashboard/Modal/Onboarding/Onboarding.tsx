import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useApolloClient } from '@apollo/client/react';
import { useDashboardStore, useOnboardingStore } from '@/components/stores';
import { SelectLanguage } from '@/components/Dashboard/Mainscreen/Profile/AccountPreferences';
import { completeOnboarding, useConfigureWorkspace, useTeamCurrent } from '@/hooks/teams';
import { useCurrentUser } from '@/hooks/users';
import { Dialog, useDialog } from '@/tessera';
import { canGoOn, choose, QUESTIONS } from './questions';
import './onboarding.css';

function Welcome() {
  const { t } = useTranslation('global');
  const { user } = useCurrentUser();
  return (
    <div className="bl-onboarding-page">
      <Dialog.Title>{t('onboarding_page.hi', 'Hi {{name}}! Welcome to Brisklane', { name: user?.firstname ?? '' })}</Dialog.Title>
      <label>
        <span>{t('settings_page.choose_language', 'Choose your Language')}</span>
        <SelectLanguage value={user?.language} />
      </label>
      <button
        type="button"
        className="bl-primary"
        onClick={() => useDashboardStore.getState().setStep(1)}
        data-testid="onboarding-start"
      >
        {t('onboarding_page.get_started', 'Get Started')}
      </button>
    </div>
  );
}

function SetUp() {
  const { t } = useTranslation('global');
  const { answers, setAnswers } = useOnboardingStore();
  const [index, setIndex] = useState(0);
  const question = QUESTIONS[index];
  const value = answers[question.answer];
  const last = index === QUESTIONS.length - 1;
  const allFeatures = question.options.map((option) => option.id);
  return (
    <div className="bl-onboarding-page" data-testid={`onboarding-${question.id}`}>
      <div className="bl-onboarding-progress">
        {QUESTIONS.map((q, i) => (
          <span key={q.id} className={i <= index ? 'done' : ''} />
        ))}
      </div>
      <Dialog.Title>{t(`onboarding_page.${question.id}_title`)}</Dialog.Title>
      {question.id !== 'features' && <p className="bl-settings-hint">{t(`onboarding_page.${question.id}_subtitle`)}</p>}
      {question.id === 'features' && (
        <button
          type="button"
          onClick={() =>
            setAnswers({ interestedFeatures: answers.interestedFeatures.length === allFeatures.length ? [] : allFeatures })
          }
        >
          {answers.interestedFeatures.length === allFeatures.length
            ? t('onboarding_page.deselect_all', 'Deselect All')
            : t('onboarding_page.select_all', 'Select All')}
        </button>
      )}
      <div className="bl-onboarding-options">
        {question.options.map((option) => {
          const chosen = Array.isArray(value) ? value.includes(option.id) : value === option.id;
          return (
            <button
              key={option.id}
              type="button"
              aria-pressed={chosen}
              onClick={() => setAnswers({ [question.answer]: choose(value, option.id, question.several) })}
            >
              {option.emoji && <span aria-hidden="true">{option.emoji} </span>}
              {option.label ?? t(`onboarding_page.option_${question.id}_${option.id}`)}
            </button>
          );
        })}
      </div>
      <div className="bl-settings-actions">
        <button type="button" onClick={() => (index === 0 ? useDashboardStore.getState().setStep(0) : setIndex(index - 1))}>
          {t('onboarding_page.back', 'Back')}
        </button>
        <button
          type="button"
          className="bl-primary"
          data-testid="onboarding-next"
          disabled={!canGoOn(question, answers)}
          onClick={() => (last ? useDashboardStore.getState().setStep(2) : setIndex(index + 1))}
        >
          {last ? t('onboarding_page.setup_workspace', 'Setup Workspace') : t('onboarding_page.next', 'Next')}
        </button>
      </div>
    </div>
  );
}

function Saving() {
  const { t } = useTranslation('global');
  const { team } = useTeamCurrent();
  const { configureWorkspace } = useConfigureWorkspace();
  const client = useApolloClient();
  const { showToast } = useDialog();
  const teamId = team?.id;
  useEffect(() => {
    if (!teamId) return undefined;
    let mounted = true;
    const { answers } = useOnboardingStore.getState();
    void (async () => {
      try {
        await configureWorkspace(teamId, { ...completeOnboarding(team?.onboarding), ...answers, setupWorkspace: true });
        await client.refetchQueries({ include: 'active' });
      } catch {
        showToast({
          variant: 'error',
          title: t('onboarding_page.setup_failed', 'Setup failed'),
          description: t(
            'onboarding_page.setup_failed_info',
            'We could not save your onboarding preferences. You can continue and try again later.',
          ),
        });
      }
      if (!mounted) return;
      const store = useDashboardStore.getState();
      store.setStep(0);
      store.setModal(null);
    })();
    return () => {
      mounted = false;
    };
    // The answers are saved once, when the page opens for the team.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [teamId]);
  return (
    <div className="bl-onboarding-page" data-testid="onboarding-saving">
      <Dialog.Title>{t('onboarding_page.loading_title', 'Setting up your workspace...')}</Dialog.Title>
      <p className="bl-settings-hint">
        {t(
          'onboarding_page.loading_description',
          "We're personalizing your experience based on your preferences. This will only take a moment.",
        )}
      </p>
    </div>
  );
}

/** The welcome dialog: greeting and language, the five set-up questions, then saving the answers. */
export default function Onboarding() {
  const step = useDashboardStore((state) => state.step);
  const close = () => {
    if (step === 2) return;
    useDashboardStore.getState().setModal(null);
  };
  return (
    <Dialog open onOpenChange={(open) => !open && close()}>
      <Dialog.Content
        variant="light"
        className="bl-onboarding bl-settings-dialog"
        enableClose={step !== 2}
        data-testid="onboarding"
      >
        {step === 0 ? <Welcome /> : step === 1 ? <SetUp /> : <Saving />}
      </Dialog.Content>
    </Dialog>
  );
}

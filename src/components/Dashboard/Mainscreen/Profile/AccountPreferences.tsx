import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { SIDEBAR_THEME_IDS, SIDEBAR_THEMES, type UserLanguage } from '@/js/types';
import { useCurrentUser, useUserDelete, useUserLanguage, useUserSettings, useUserUpdate, LANGUAGES } from '@/hooks/users';
import { Dialog, useDialog } from '@/tessera';
import { ApiTokenSection } from './ApiTokenSection';

const SAVE_DELAY_MS = 600;

type ProfileField = 'firstname' | 'lastname' | 'role';

/** The interface language, switched at once and stored on the profile. */
export function SelectLanguage({ value }: { value: string | null | undefined }) {
  const { t, i18n } = useTranslation('global');
  const { changeLanguage } = useUserLanguage();
  return (
    <select
      className="bl-settings-select"
      aria-label={t('settings_page.choose_language', 'Choose your Language')}
      data-testid="language-select"
      // Until the person picks a language, the one this browser shows is the one in use.
      value={value || i18n.resolvedLanguage || 'en'}
      onChange={(event) => void changeLanguage(event.target.value as UserLanguage)}
    >
      {LANGUAGES.map((language) => (
        <option key={language.code} value={language.code}>
          {language.name}
        </option>
      ))}
    </select>
  );
}

function PasswordDialog({ onClose }: { onClose: () => void }) {
  const { t } = useTranslation('global');
  const { updateUser } = useUserUpdate();
  const [password, setPassword] = useState('');
  const [confirm, setConfirm] = useState('');
  const [problem, setProblem] = useState('');
  const save = async () => {
    if (!password) return setProblem(t('settings_page.password_required', 'Password is required'));
    if (password !== confirm) return setProblem(t('settings_page.passwords_differ', 'Passwords do not match'));
    const saved = await updateUser({ password });
    if (saved) onClose();
  };
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <Dialog.Content variant="light" className="bl-settings-dialog" data-testid="password-dialog">
        <Dialog.Title>{t('settings_page.change_password', 'Change Password')}</Dialog.Title>
        <input
          type="password"
          autoComplete="new-password"
          placeholder={t('settings_page.new_password', 'New Password')}
          value={password}
          onChange={(event) => setPassword(event.target.value)}
        />
        <input
          type="password"
          autoComplete="new-password"
          placeholder={t('settings_page.confirm_password', 'Confirm New Password')}
          value={confirm}
          onChange={(event) => setConfirm(event.target.value)}
        />
        {problem && <p className="bl-settings-error">{problem}</p>}
        <div className="bl-settings-actions">
          <button type="button" onClick={onClose}>
            {t('settings_page.cancel', 'Cancel')}
          </button>
          <button type="button" className="bl-primary" onClick={() => void save()}>
            {t('settings_page.save', 'Save')}
          </button>
        </div>
      </Dialog.Content>
    </Dialog>
  );
}

/** Profile fields, password, language, dark mode, sidebar theme, API token and account removal. */
export function AccountPreferences() {
  const { t } = useTranslation('global');
  const { user } = useCurrentUser();
  const { updateUser } = useUserUpdate();
  const { getSetting, handleDarkMode } = useUserSettings();
  const { removeAccount } = useUserDelete();
  const { openDialog, showToast } = useDialog();
  const [fields, setFields] = useState<Record<ProfileField, string>>({ firstname: '', lastname: '', role: '' });
  const [passwordOpen, setPasswordOpen] = useState(false);
  const [loadedFor, setLoadedFor] = useState<string | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  // The fields start from the user once the record is there; later answers do not overwrite typing.
  if (user && loadedFor !== user.id) {
    setLoadedFor(user.id);
    setFields({ firstname: user.firstname ?? '', lastname: user.lastname ?? '', role: user.role ?? '' });
  }
  useEffect(() => () => clearTimeout(timer.current), []);

  const edit = (field: ProfileField, value: string) => {
    const next = { ...fields, [field]: value };
    setFields(next);
    clearTimeout(timer.current);
    timer.current = setTimeout(() => {
      void updateUser({ ...next, email: user?.email, theme: user?.theme }).then((saved) => {
        if (saved) showToast({ variant: 'success', title: t('settings_page.saved', 'Changes saved') });
      });
    }, SAVE_DELAY_MS);
  };

  const confirmRemoval = () =>
    openDialog({
      title: t('settings_page.remove_confirm_title', 'Are you sure?'),
      body: t(
        'settings_page.remove_confirm_body',
        'This action cannot be undone. This will permanently delete your account and remove your data from our servers.',
      ),
      primaryButton: { text: t('settings_page.cancel', 'Cancel') },
      secondaryButton: { text: t('settings_page.delete', 'Delete'), variant: 'danger', onClick: () => void removeAccount() },
    });

  const theme = user?.theme ?? 'default';
  return (
    <section className="bl-settings-page" data-testid="account-preferences">
      <h2>{t('settings_page.preferences', 'Preferences')}</h2>
      <div className="bl-settings-card">
        <div className="bl-settings-fields">
          {(
            [
              ['firstname', t('settings_page.first_name', 'First name')],
              ['lastname', t('settings_page.last_name', 'Last name')],
              ['role', t('settings_page.role', 'Role')],
            ] as const
          ).map(([field, label]) => (
            <label key={field}>
              <span>{label}</span>
              <input
                value={fields[field]}
                data-testid={`profile-${field}`}
                onChange={(event) => edit(field, event.target.value)}
              />
            </label>
          ))}
          <label>
            <span>{t('settings_page.email', 'E-mail')}</span>
            <input value={user?.email ?? ''} readOnly />
          </label>
        </div>
        <button type="button" onClick={() => setPasswordOpen(true)} data-testid="change-password">
          {t('settings_page.change_password', 'Change Password')}
        </button>
      </div>

      <div className="bl-settings-card bl-settings-row">
        <span>{t('settings_page.choose_language', 'Choose your Language')}</span>
        <SelectLanguage value={user?.language} />
      </div>

      <div className="bl-settings-card bl-settings-row">
        <span>{t('settings_page.dark_mode', 'Dark Mode')}</span>
        <label className="bl-switch">
          <input
            type="checkbox"
            role="switch"
            aria-label={t('settings_page.dark_mode', 'Dark Mode')}
            data-testid="darkmode-switch"
            checked={getSetting('darkmode')}
            onChange={() => handleDarkMode()}
          />
          <span aria-hidden="true" />
        </label>
      </div>

      <div className="bl-settings-card">
        <span>{t('settings_page.sidebar_theme', 'Sidebar Theme')}</span>
        <div className="bl-theme-swatches">
          {SIDEBAR_THEME_IDS.map((id) => (
            <button
              key={id}
              type="button"
              title={SIDEBAR_THEMES[id].name}
              aria-label={SIDEBAR_THEMES[id].name}
              aria-pressed={theme === id}
              className="bl-theme-swatch"
              style={{ background: SIDEBAR_THEMES[id].main }}
              onClick={() => void updateUser({ theme: id })}
            >
              {theme === id ? '✓' : ''}
            </button>
          ))}
        </div>
      </div>

      <ApiTokenSection />

      <div className="bl-settings-card bl-settings-row bl-settings-danger">
        <div>
          <strong>{t('settings_page.remove_account', 'Remove Account')}</strong>
          <p>{t('settings_page.remove_account_info', 'Permanently remove your account and all of its contents.')}</p>
        </div>
        <button type="button" className="bl-danger" onClick={confirmRemoval} data-testid="remove-account">
          {t('settings_page.remove_account', 'Remove Account')}
        </button>
      </div>
      {passwordOpen && <PasswordDialog onClose={() => setPasswordOpen(false)} />}
    </section>
  );
}

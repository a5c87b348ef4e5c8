import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useCurrentUser, useUserSettings } from '@/hooks/users';
import { useDashboardStore } from '@/components/stores';
import { useDialog } from '@/tessera';
import { CHANNELS, NOTIFICATION_CATEGORIES, categoryState, optionKey, type Channel } from './notification-options';

function permissionNow(): NotificationPermission | 'unsupported' {
  return typeof Notification === 'undefined' ? 'unsupported' : Notification.permission;
}

function Check({
  checked,
  partly = false,
  disabled,
  label,
  onChange,
}: {
  checked: boolean;
  partly?: boolean;
  disabled: boolean;
  label: string;
  onChange: (on: boolean) => void;
}) {
  return (
    <input
      type="checkbox"
      aria-label={label}
      checked={checked}
      disabled={disabled}
      ref={(box) => {
        if (box) box.indeterminate = partly;
      }}
      onChange={(event) => onChange(event.target.checked)}
    />
  );
}

/** The three channels, then the matrix of categories and options per channel. */
export function NotificationPreferences() {
  const { t } = useTranslation('global');
  const { user } = useCurrentUser();
  const { getSetting, handleSetting } = useUserSettings();
  const { showToast } = useDialog();
  const [permission, setPermission] = useState(permissionNow);
  const [open, setOpen] = useState<Set<string>>(new Set());

  const channelName = (channel: Channel) =>
    ({
      desktop: t('settings_page.channel_desktop', 'Desktop'),
      email: t('settings_page.channel_email', 'E-mail'),
      mobile: t('settings_page.channel_mobile', 'Mobile'),
    })[channel];
  const active: Record<Channel, boolean> = {
    desktop: permission === 'granted' && getSetting('desktop'),
    email: getSetting('email'),
    mobile: Boolean(user?.deviceId) && getSetting('mobile'),
  };
  const usable = (channel: Channel, category: string) =>
    channel === 'email' ? category === 'reminders' && active.email : active[channel];

  const enableDesktop = async () => {
    try {
      const answer = await Notification.requestPermission();
      setPermission(answer);
      if (answer === 'granted') {
        void handleSetting('desktop', undefined, true);
        const title = t('settings_page.notifications_enabled', 'Notifications Enabled');
        const body = t('settings_page.notifications_enabled_info', 'You will now receive desktop notifications');
        showToast({ variant: 'success', title, description: body });
        new Notification(title, { body });
      } else if (answer === 'denied') {
        showToast({
          variant: 'error',
          title: t('settings_page.notifications_blocked', 'Notifications Blocked'),
          description: t(
            'settings_page.notifications_blocked_info',
            'Browser notifications are blocked. Please reset permissions in your browser settings and try again.',
          ),
        });
      }
    } catch {
      showToast({
        variant: 'error',
        title: t('settings_page.error', 'Error'),
        description: t('settings_page.permission_failed', 'Unable to request notification permissions'),
      });
    }
  };

  const change = (channel: Channel, category: string, options: readonly string[], on: boolean) => {
    for (const option of options) void handleSetting(channel, option, on);
    const what = { channel: channelName(channel), category: t(`settings_page.category_${category}`, category) };
    showToast({
      variant: 'success',
      title: t('settings_page.settings_updated', 'Settings Updated'),
      description: on
        ? t('settings_page.channel_on', '{{channel}} notifications for {{category}} have been enabled', what)
        : t('settings_page.channel_off', '{{channel}} notifications for {{category}} have been disabled', what),
    });
  };

  const desktopCard = () => {
    if (permission === 'default')
      return (
        <>
          <button type="button" onClick={() => void enableDesktop()}>
            {t('settings_page.enable', 'Enable')}
          </button>
          <p>{t('settings_page.click_enable', 'Click Enable to allow notifications')}</p>
        </>
      );
    if (permission === 'denied' || permission === 'unsupported')
      return (
        <>
          <button
            type="button"
            onClick={() =>
              showToast({
                variant: 'error',
                title: t('settings_page.notifications_blocked', 'Notifications Blocked'),
                description: t(
                  'settings_page.reset_steps',
                  'To enable notifications: 1) Click the lock/info icon next to the URL, 2) Change Notifications to "Allow", 3) Refresh the page and try again.',
                ),
              })
            }
          >
            {t('settings_page.reset', 'Reset')}
          </button>
          <p>{t('settings_page.blocked_status', 'Blocked by browser - reset in browser settings')}</p>
        </>
      );
    return (
      <>
        {channelSwitch('desktop')}
        <p>
          {active.desktop
            ? t('settings_page.active', 'Active')
            : t('settings_page.desktop_off', 'Browser notifications are disabled')}
        </p>
      </>
    );
  };

  const channelSwitch = (channel: Channel) => (
    <label className="bl-switch">
      <input
        type="checkbox"
        role="switch"
        aria-label={channelName(channel)}
        checked={getSetting(channel)}
        onChange={(event) => void handleSetting(channel, undefined, event.target.checked)}
      />
      <span aria-hidden="true" />
    </label>
  );

  return (
    <section className="bl-settings-page" data-testid="notification-preferences">
      <h2>{t('settings_page.channels', 'Channels')}</h2>
      <p className="bl-settings-hint">{t('settings_page.channels_info', 'Configure how you receive notifications')}</p>
      <div className="bl-channel-cards">
        <div className="bl-settings-card">
          <strong>{channelName('desktop')}</strong>
          {desktopCard()}
        </div>
        <div className="bl-settings-card">
          <strong>{channelName('email')}</strong>
          {channelSwitch('email')}
          <p>
            {active.email
              ? t('settings_page.email_on', "Email notifications are enabled — you'll receive alerts for chats and events.")
              : t('settings_page.email_off', "Email notifications are disabled — you won't receive alerts for chats or events")}
          </p>
        </div>
        <div className="bl-settings-card">
          <strong>{channelName('mobile')}</strong>
          {user?.deviceId ? (
            <>
              {channelSwitch('mobile')}
              <p>
                {active.mobile
                  ? t('settings_page.active', 'Active')
                  : t('settings_page.mobile_off', 'Mobile notifications are disabled')}
              </p>
            </>
          ) : (
            <>
              <button type="button" onClick={() => useDashboardStore.getState().setModal('phone')}>
                {t('settings_page.enable', 'Enable')}
              </button>
              <p>{t('settings_page.download_mobile', 'Download mobile app')}</p>
            </>
          )}
        </div>
      </div>

      <table className="bl-notification-matrix">
        <thead>
          <tr>
            <th />
            {CHANNELS.map((channel) => (
              <th key={channel}>{channelName(channel)}</th>
            ))}
          </tr>
        </thead>
        {NOTIFICATION_CATEGORIES.map(({ category, options }) => (
          <tbody key={category}>
            <tr className="bl-notification-category">
              <th>
                <button
                  type="button"
                  aria-expanded={open.has(category)}
                  onClick={() =>
                    setOpen((now) => {
                      const next = new Set(now);
                      if (!next.delete(category)) next.add(category);
                      return next;
                    })
                  }
                >
                  {t(`settings_page.category_${category}`, category)}
                </button>
              </th>
              {CHANNELS.map((channel) => {
                const state = categoryState(options, (option) => getSetting(channel, option));
                return (
                  <td key={channel}>
                    <Check
                      checked={state === 'on'}
                      partly={state === 'partly'}
                      disabled={!usable(channel, category)}
                      label={`${channelName(channel)} ${category}`}
                      onChange={(on) => change(channel, category, options, on)}
                    />
                  </td>
                );
              })}
            </tr>
            {open.has(category) &&
              options.map((option) => (
                <tr key={option}>
                  <td>
                    <div>{t(`settings_page.option_${optionKey(option)}`, option)}</div>
                  </td>
                  {CHANNELS.map((channel) => (
                    <td key={channel}>
                      <Check
                        checked={getSetting(channel, option)}
                        disabled={!usable(channel, category)}
                        label={`${channelName(channel)} ${option}`}
                        onChange={(on) => change(channel, category, [option], on)}
                      />
                    </td>
                  ))}
                </tr>
              ))}
          </tbody>
        ))}
      </table>
    </section>
  );
}

import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { GET_USER, SET_SETTING } from '@/js/queries';
import { getStateSetting, type Setting, type User } from '@/js/types';
import { track } from '@/utils/analytics/tracker';
import { settleMutation } from '@/utils/apollo/settle-mutation';
import { DARKMODE_KEY } from '@/utils/startup/theme';
import { useCurrentUser } from './use-current-user';

export type NotificationChannel = 'desktop' | 'email' | 'mobile';

/** The setting's name: the channel alone, or the channel and one option. */
export function settingName(channel: string, option?: string): string {
  return option ? `${channel}_${option}` : channel;
}

/** The user's settings with `answer` in place of the one of the same id, or added at the end. */
export function mergeSetting(settings: ReadonlyArray<Setting | null> | null | undefined, answer: Setting): Setting[] {
  const list = (settings ?? []).filter((s): s is Setting => Boolean(s));
  const at = list.findIndex((s) => s.id === answer.id || (s.id.startsWith('temp-') && s.name === answer.name));
  return at >= 0 ? list.map((s, i) => (i === at ? answer : s)) : [...list, answer];
}

function storeDarkmode(active: boolean): void {
  try {
    window.localStorage.setItem(DARKMODE_KEY, active ? 'true' : 'false');
  } catch {
    // private windows may refuse storage; the theme still applies to this page
  }
}

export function applyTheme(dark: boolean): void {
  document.documentElement.setAttribute('data-theme', dark ? 'dark' : 'light');
}

/** Reads and changes the user's preferences (dark mode and the notification switches). */
export function useUserSettings() {
  const { user } = useCurrentUser();
  const [setSetting] = useMutation<{ setSetting: Setting | null }>(SET_SETTING);

  const getSetting = useCallback(
    (channel: string, option?: string): boolean => {
      if (!user?.settings) return false;
      return getStateSetting(user.settings, settingName(channel, option)).active === true;
    },
    [user],
  );

  const handleSetting = useCallback(
    async (channel: string, option: string | undefined, active: boolean) => {
      if (!user) return null;
      const name = settingName(channel, option);
      const existing = user.settings?.find((s) => s?.name === name) ?? undefined;
      const provisional: Setting = { __typename: 'Setting', id: existing?.id ?? `temp-${name}`, name, active };
      if (name === 'darkmode') storeDarkmode(active);
      const result = await settleMutation(
        setSetting({
          variables: { ...(existing && { id: existing.id }), name, active },
          optimisticResponse: { setSetting: provisional },
          update: (cache, { data }) => {
            const answer = data?.setSetting;
            if (!answer) return;
            const current = cache.readQuery<{ getUser: User | null }>({ query: GET_USER })?.getUser;
            if (current)
              cache.writeQuery({
                query: GET_USER,
                data: { getUser: { ...current, settings: mergeSetting(current.settings, answer) } },
              });
            if (answer.name === 'darkmode') storeDarkmode(answer.active === true);
          },
        }),
        'Saving the setting failed:',
      );
      track('user_setting_updated', { name, active });
      return result?.setSetting ?? null;
    },
    [setSetting, user],
  );

  /** Flips dark mode at once, or with `reverse` applies the stored value without changing it. */
  const handleDarkMode = useCallback(
    (reverse = false) => {
      const current = getStateSetting(user?.settings, 'darkmode').active === true;
      if (reverse) {
        applyTheme(current);
        return;
      }
      applyTheme(!current);
      void handleSetting('darkmode', undefined, !current);
    },
    [handleSetting, user],
  );

  return { getSetting, handleSetting, handleDarkMode };
}

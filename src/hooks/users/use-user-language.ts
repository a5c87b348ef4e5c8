import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { EDI_USER_LANGUAGE } from '@/js/queries';
import { switchLanguage } from '@/locales/i18n';
import type { UserLanguage } from '@/js/types';
import { track } from '@/utils/analytics/tracker';
import { settleMutation } from '@/utils/apollo/settle-mutation';
import { useCurrentUser } from './use-current-user';

/** The ten interface languages, each named in itself. */
export const LANGUAGES: ReadonlyArray<{ code: UserLanguage; name: string }> = [
  { code: 'en', name: 'English' },
  { code: 'es', name: 'Español' },
  { code: 'it', name: 'Italiano' },
  { code: 'fr', name: 'Français' },
  { code: 'de', name: 'Deutsch' },
  { code: 'pt', name: 'Português' },
  { code: 'vi', name: 'Tiếng Việt' },
  { code: 'ja', name: '日本語' },
  { code: 'ko', name: '한국어' },
  { code: 'cs', name: 'Čeština' },
];

/** Switches the interface language at once and stores it on the user's profile. */
export function useUserLanguage() {
  const { user } = useCurrentUser();
  const [mutate] = useMutation(EDI_USER_LANGUAGE);
  const changeLanguage = useCallback(
    async (language: UserLanguage) => {
      void switchLanguage(language);
      if (!user) return;
      const done = await settleMutation(
        mutate({
          variables: { id: user.id, language, type: 'profile' },
          update: (cache) => {
            cache.modify({ id: cache.identify({ __typename: 'User', id: user.id }), fields: { language: () => language } });
          },
        }),
        'Saving the language failed:',
      );
      if (done) track('user_language_updated', { language });
    },
    [mutate, user],
  );
  return { changeLanguage };
}

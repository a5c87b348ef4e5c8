import { useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { useLocation, useNavigate } from 'react-router-dom';
import { useApolloClient } from '@apollo/client/react';
import { JOIN_PROJECT } from '@/js/queries/accounts';
import { dispatchToast } from '@/tessera/utils/dispatch-toast';
import { getCookie } from '@/utils/helpers/get-cookie';
import { routeSpace } from './auth-rules';

/** A signed-in visitor of an invitation link joins its space at once, and only once. */
export function useAutoJoin(project: string | undefined): void {
  const client = useApolloClient();
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const { t } = useTranslation('global');
  const attempted = useRef<string | null>(null);
  const space = routeSpace(project);

  useEffect(() => {
    if (!space || !pathname.startsWith('/signup/invite') || getCookie('user') === undefined) return;
    if (attempted.current === space) return;
    attempted.current = space;
    client
      .mutate<{ joinProject: unknown }>({
        mutation: JOIN_PROJECT,
        variables: { project: space },
        errorPolicy: 'all',
        fetchPolicy: 'no-cache',
      })
      .then((result) => {
        if (result.error || !result.data?.joinProject) return;
        navigate(`/${space}`);
        dispatchToast({ variant: 'success', title: t('auth.toasts.joinedTitle'), description: t('auth.toasts.joinedBody') });
      })
      .catch((error: unknown) => console.error('Joining the space failed:', error));
  }, [client, navigate, pathname, space, t]);
}

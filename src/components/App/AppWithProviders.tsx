import { useCallback, useEffect, useRef, useState } from 'react';
import type { ApolloClient } from '@apollo/client';
import { BlLoading, type LoadingState } from '@/components/basics/BlLoading';
import { initializeApp, type StartResult } from '@/utils/startup/initialize-app';
import { App } from './App';
import { AppProviders, type AppProvidersProps } from './AppProviders';

/** The fade lasts 0.4 s; if the transition never reports its end (hidden tab), stop waiting. */
const FADE_FALLBACK_MS = 600;

export interface AppWithProvidersProps {
  initialize?: (pathname: string) => Promise<StartResult>;
  router?: AppProvidersProps['router'];
}

export function AppWithProviders({ initialize = initializeApp, router }: AppWithProvidersProps) {
  const [apolloClient, setApolloClient] = useState<ApolloClient | null>(null);
  const [started, setStarted] = useState(false);
  const [loadingState, setLoadingState] = useState<LoadingState>('loading');
  const starting = useRef<Promise<StartResult> | null>(null);

  const onReady = useCallback(() => setLoadingState((state) => (state === 'loading' ? 'fading' : state)), []);

  useEffect(() => {
    let active = true;
    // Once per page, even when React mounts effects twice in development.
    starting.current ??= initialize(window.location.pathname);
    starting.current.then(
      ({ client, lightweight }) => {
        if (!active) return;
        setApolloClient(client);
        setStarted(true);
        if (lightweight) onReady();
      },
      (error: unknown) => console.error('Failed to initialize Apollo Client:', error),
    );
    return () => {
      active = false;
    };
  }, [initialize, onReady]);

  useEffect(() => {
    if (loadingState !== 'fading') return undefined;
    const timer = setTimeout(() => setLoadingState('done'), FADE_FALLBACK_MS);
    return () => clearTimeout(timer);
  }, [loadingState]);

  return (
    <>
      {started && (
        <AppProviders apolloClient={apolloClient} router={router}>
          <App onReady={onReady} />
        </AppProviders>
      )}
      {loadingState !== 'done' && <BlLoading state={loadingState} onFaded={() => setLoadingState('done')} />}
    </>
  );
}

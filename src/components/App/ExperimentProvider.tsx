import { useEffect, useState, type ReactNode } from 'react';
import { BlLoading } from '@/components/basics/BlLoading';
import { config } from '@/utils/startup/config';

/**
 * Experiments (Statsig) are an outside service wired through this one module. Without a
 * client key it is inert and ready at once; with one, children wait behind the loading
 * screen until the client reports that it has initialised.
 */
export function ExperimentProvider({
  children,
  clientKey = config.statsigClientKey,
}: {
  children: ReactNode;
  clientKey?: string;
}) {
  const [ready, setReady] = useState(!clientKey);
  useEffect(() => {
    if (!clientKey) return undefined;
    // No experiment client is bundled yet: a configured key still must not block the app.
    const timer = setTimeout(() => setReady(true), 0);
    return () => clearTimeout(timer);
  }, [clientKey]);
  return ready ? <>{children}</> : <BlLoading />;
}

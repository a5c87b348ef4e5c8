import type { ReactNode } from 'react';
import type { ApolloClient } from '@apollo/client';
import { ApolloProvider } from '@apollo/client/react';
import { BrowserRouter } from 'react-router-dom';
import { ThemeProvider } from '@/tessera/providers/ThemeProvider';
import { ErrorBoundary } from './ErrorBoundary';
import { ExperimentProvider } from './ExperimentProvider';

export interface AppProvidersProps {
  apolloClient: ApolloClient | null;
  children: ReactNode;
  /** Tests render inside their own router. */
  router?: (children: ReactNode) => ReactNode;
}

const browserRouter = (children: ReactNode) => <BrowserRouter>{children}</BrowserRouter>;

/** Error boundary, router, GraphQL client, design system, experiments: outermost first. */
export function AppProviders({ apolloClient, children, router = browserRouter }: AppProvidersProps) {
  const themed = (
    <ThemeProvider>
      <ExperimentProvider>{children}</ExperimentProvider>
    </ThemeProvider>
  );
  return (
    <ErrorBoundary>
      {router(apolloClient ? <ApolloProvider client={apolloClient}>{themed}</ApolloProvider> : themed)}
    </ErrorBoundary>
  );
}

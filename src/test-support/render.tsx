import { useEffect, type ReactNode } from 'react';
import { act, render, renderHook, type RenderHookResult, type RenderResult } from '@testing-library/react';
import { MemoryRouter, Route, Routes, useLocation, useNavigationType } from 'react-router-dom';
import type { ApolloClient } from '@apollo/client';
import { ApolloProvider } from '@apollo/client/react';
import { initializeI18n } from '@/locales/i18n';
import { ThemeProvider } from '@/tessera/providers/ThemeProvider';

/** Where the rendered tree's router is now; updated after every render. */
export const routerLocation = { path: '', pathname: '', search: '', navigationType: '' };

function LocationProbe() {
  const here = useLocation();
  const navigationType = useNavigationType();
  useEffect(() => {
    Object.assign(routerLocation, {
      path: here.pathname + here.search,
      pathname: here.pathname,
      search: here.search,
      navigationType,
    });
  });
  return null;
}

export interface ProviderOptions {
  client: ApolloClient;
  /** The address the router starts at. */
  at?: string;
  /**
   * Route patterns that all show the tree under test, so that its route parameters exist;
   * any other address shows `data-screen="elsewhere"`. Without them the tree is shown as is.
   */
  routes?: string[];
  /** The design system's toasts and dialogs, for screens that raise them. */
  theme?: boolean;
}

/** The providers a screen of the client runs under: Apollo, the router, English texts, the theme. */
export function testProviders({ client, at = '/', routes, theme = false }: ProviderOptions) {
  initializeI18n('en');
  return function TestProviders({ children }: { children: ReactNode }) {
    const routed = routes ? (
      <Routes>
        {routes.map((pattern) => (
          <Route key={pattern} path={pattern} element={children} />
        ))}
        <Route path="*" element={<div data-screen="elsewhere" />} />
      </Routes>
    ) : (
      children
    );
    const tree = (
      <MemoryRouter initialEntries={[at]}>
        {routed}
        <LocationProbe />
      </MemoryRouter>
    );
    return <ApolloProvider client={client}>{theme ? <ThemeProvider>{tree}</ThemeProvider> : tree}</ApolloProvider>;
  };
}

/** Renders `ui` under the test providers and lets its first effects settle. */
export async function renderWithProviders(ui: ReactNode, options: ProviderOptions): Promise<RenderResult> {
  let view!: RenderResult;
  await act(async () => {
    view = render(ui, { wrapper: testProviders(options) });
  });
  return view;
}

/** Runs a hook under the test providers. */
export function renderHookWithProviders<Result>(hook: () => Result, options: ProviderOptions): RenderHookResult<Result, unknown> {
  return renderHook(hook, { wrapper: testProviders(options) });
}

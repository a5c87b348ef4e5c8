import { useEffect, type ReactNode } from 'react';
import { act, configure, render } from '@testing-library/react';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router-dom';
import { ApolloClient, ApolloLink, InMemoryCache } from '@apollo/client';
import { ApolloProvider } from '@apollo/client/react';
import { Observable } from 'rxjs';
import { vi } from 'vitest';
import { SHOW_TOAST_EVENT, type ToastParams } from '@/tessera/utils/dispatch-toast';

/** What the fake service answers for one operation: a result, a thrown error, or silence. */
export type Answer =
  | { data?: Record<string, unknown> | null; errors?: Array<{ message: string }> }
  | Error
  | 'never';

export type Script = Record<string, (variables: Record<string, unknown>) => Answer>;

export interface Call {
  name: string;
  variables: Record<string, unknown>;
}

export function scriptedClient(script: Script) {
  const calls: Call[] = [];
  const link = new ApolloLink(
    (operation) =>
      new Observable((observer) => {
        calls.push({ name: operation.operationName ?? '', variables: { ...operation.variables } });
        const respond = script[operation.operationName ?? ''];
        const answer = respond ? respond(operation.variables) : 'never';
        if (answer === 'never') return;
        queueMicrotask(() => {
          if (answer instanceof Error) observer.error(answer);
          else {
            observer.next(answer as never);
            observer.complete();
          }
        });
      }),
  );
  return { client: new ApolloClient({ cache: new InMemoryCache(), link }), calls };
}

// The machine running these may be busy compiling: allow slow answers rather than flake.
configure({ asyncUtilTimeout: 5000 });
vi.setConfig({ testTimeout: 20_000 });

/** Toasts raised since the last render. */
export const toasts: ToastParams[] = [];
window.addEventListener(SHOW_TOAST_EVENT, (event) => toasts.push((event as CustomEvent<ToastParams>).detail));

export const location = { current: '' };
function LocationProbe() {
  const here = useLocation();
  useEffect(() => {
    location.current = here.pathname + here.search;
  });
  return null;
}

export const IPHONE = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 Mobile/15E148';
export const DESKTOP = 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 Chrome/130.0 Safari/537.36';

export function usePhone(phone: boolean) {
  vi.spyOn(navigator, 'userAgent', 'get').mockReturnValue(phone ? IPHONE : DESKTOP);
}

/** Renders `element` at `path`, matched by `pattern` so that route parameters exist. */
export async function renderScreen(path: string, pattern: string, element: ReactNode, script: Script = {}) {
  const { client, calls } = scriptedClient(script);
  toasts.length = 0;
  let view!: ReturnType<typeof render>;
  await act(async () => {
    view = render(
      <ApolloProvider client={client}>
        <MemoryRouter initialEntries={[path]}>
          <Routes>
            <Route path={pattern} element={element} />
            <Route path="*" element={<div data-screen="elsewhere" />} />
          </Routes>
          <LocationProbe />
        </MemoryRouter>
      </ApolloProvider>,
    );
  });
  return { ...view, calls };
}

export const names = (calls: Call[]) => calls.map((call) => call.name);

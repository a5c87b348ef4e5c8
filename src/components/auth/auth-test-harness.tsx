import type { ReactNode } from 'react';
import { configure, fireEvent, screen } from '@testing-library/react';
import { vi } from 'vitest';
import { scriptedClient, type Script } from '@/test-support/apollo';
import { renderWithProviders } from '@/test-support/render';
import { SHOW_TOAST_EVENT, type ToastParams } from '@/tessera/utils/dispatch-toast';

export type { Script } from '@/test-support/apollo';

// The machine running these may be busy compiling: allow slow answers rather than flake.
configure({ asyncUtilTimeout: 5000 });
vi.setConfig({ testTimeout: 20_000 });

/** Toasts raised since the last render. */
export const toasts: ToastParams[] = [];
window.addEventListener(SHOW_TOAST_EVENT, (event) => toasts.push((event as CustomEvent<ToastParams>).detail));

/** Renders a sign-in screen at `path`, matched by `pattern` so that route parameters exist. */
export async function renderScreen(path: string, pattern: string, element: ReactNode, script: Script = {}) {
  const { client, sent, names } = scriptedClient(script);
  toasts.length = 0;
  const view = await renderWithProviders(element, { client, at: path, routes: [pattern] });
  return { ...view, sent, names };
}

export const field = (placeholder: string) => screen.getByPlaceholderText(placeholder) as HTMLInputElement;
export const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;
export const type = (placeholder: string, value: string) => fireEvent.change(field(placeholder), { target: { value } });

import type { ReactNode } from 'react';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { MemoryRouter } from 'react-router-dom';
import { ApolloClient, ApolloLink } from '@apollo/client';
import { ApolloProvider } from '@apollo/client/react';
import { Observable } from 'rxjs';
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { GET_PROJECTS, GET_USER, GET_USERS } from '@/js/queries';
import { initializeI18n } from '@/locales/i18n';
import { ThemeProvider } from '@/tessera/providers/ThemeProvider';
import { createCache } from '@/utils/apollo/cache/create-cache';
import { InvitationDialog } from './InvitationDialog';
import { SpaceDialog } from './SpaceDialog';

const ME = 'u1';
let sent: string[];

function Providers({ children }: { children: ReactNode }) {
  const link = new ApolloLink(
    (operation) =>
      new Observable((observer) => {
        sent.push(operation.operationName ?? '');
        if (operation.operationName === 'CheckEmailMutation') {
          observer.next({ data: { checkEmail: 'No Registered' } });
          observer.complete();
        }
        if (operation.operationName === 'SetProject') {
          observer.next({ data: { setProject: null }, errors: [{ message: 'Space name is too long', path: ['setProject'] }] });
          observer.complete();
        }
      }),
  );
  const client = new ApolloClient({ cache: createCache(), link });
  client.writeQuery({
    query: GET_USER,
    data: {
      getUser: {
        __typename: 'User', id: ME, email: 'ann@example.org', language: 'en', theme: null, settings: [], firstname: 'Ann',
        lastname: 'Lee', role: null, profileImg: null, logged: true, login: null, createdAt: null, deviceId: null,
        onboardingChecklist: null,
      },
    },
  });
  client.writeQuery({
    query: GET_USERS,
    data: {
      getUsers: [
        { __typename: 'User', id: ME, firstname: 'Ann', lastname: 'Lee', profileImg: null, email: 'ann@example.org', isAuth: true },
        { __typename: 'User', id: 'u2', firstname: null, lastname: null, profileImg: null, email: 'new@example.org', isAuth: false },
      ],
    },
  });
  client.writeQuery({ query: GET_PROJECTS, data: { getProjects: [] } });
  return (
    <ApolloProvider client={client}>
      <ThemeProvider>
        <MemoryRouter>{children}</MemoryRouter>
      </ThemeProvider>
    </ApolloProvider>
  );
}

beforeAll(() => initializeI18n('en'));
beforeEach(() => {
  sent = [];
  document.cookie = `user=${encodeURIComponent(JSON.stringify({ id: ME }))}; path=/`;
});
afterEach(cleanup);

describe('space dialog', () => {
  it('refuses a blank name without sending anything', async () => {
    render(<SpaceDialog onClose={() => {}} />, { wrapper: Providers });
    fireEvent.change(await screen.findByPlaceholderText('Type your space name here'), { target: { value: '   ' } });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Create space' })));
    expect(screen.getByRole('alert').textContent).toBe('Enter a space name');
    expect(sent).not.toContain('SetProject');
  });

  it('stays open with the typed name when the service refuses it, and nothing escapes unhandled', async () => {
    let closed = false;
    render(<SpaceDialog onClose={() => (closed = true)} />, { wrapper: Providers });
    const field = await screen.findByPlaceholderText<HTMLInputElement>('Type your space name here');
    expect(field.maxLength).toBe(100);
    fireEvent.change(field, { target: { value: 'Roadmap' } });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Create space' })));
    await waitFor(() => expect(sent).toContain('SetProject'));
    await waitFor(() => expect(screen.getByRole('button', { name: 'Create space' }).getAttribute('aria-busy')).toBe('false'));
    expect(closed).toBe(false);
    expect(field.value).toBe('Roadmap');
  });

  it('will not add a team user who has not registered', async () => {
    render(<SpaceDialog onClose={() => {}} />, { wrapper: Providers });
    fireEvent.click(await screen.findByRole('button', { name: 'Add member' }));
    fireEvent.click(screen.getByRole('button', { name: /new@example.org/ }));
    expect(await screen.findByText('User must register first')).toBeTruthy();
    expect(document.querySelector('.bl-chip[data-user-id="u2"]')).toBeNull();
  });
});

describe('invitation dialog', () => {
  it('checks a new address once and reports the same address added twice', async () => {
    render(<InvitationDialog onClose={() => {}} />, { wrapper: Providers });
    const field = await screen.findByPlaceholderText('Email');
    const add = screen.getByRole('button', { name: 'Add' });
    fireEvent.change(field, { target: { value: 'bo@example.org' } });
    await act(async () => fireEvent.click(add));
    await waitFor(() => expect(screen.getByTestId('new-contacts').textContent).toContain('bo@example.org'));
    fireEvent.change(field, { target: { value: 'BO@example.org' } });
    await act(async () => fireEvent.click(add));
    expect(screen.getByRole('alert').textContent).toBe('Email already added as new contact');
    expect(sent.filter((name) => name === 'CheckEmailMutation')).toHaveLength(1);
    // Typing again clears the message.
    fireEvent.change(field, { target: { value: 'x' } });
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

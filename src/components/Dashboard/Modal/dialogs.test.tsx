import { existsSync } from 'node:fs';
import { join } from 'node:path';
import type { ReactElement } from 'react';
import { act, cleanup, fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { GET_PROJECTS, GET_USER, GET_USERS } from '@/js/queries';
import { scriptedClient } from '@/test-support/apollo';
import { memberRecord, userRecord } from '@/test-support/records';
import { renderWithProviders } from '@/test-support/render';
import { InvitationDialog } from './InvitationDialog';
import Phone from './Phone';
import { SpaceDialog } from './SpaceDialog';

const ME = 'u1';

async function renderDialog(dialog: ReactElement) {
  const { client, names } = scriptedClient({
    CheckEmailMutation: { data: { checkEmail: 'No Registered' } },
    SetProject: { data: { setProject: null }, errors: [{ message: 'Space name is too long', path: ['setProject'] }] },
  });
  client.writeQuery({ query: GET_USER, data: { getUser: userRecord(ME) } });
  client.writeQuery({
    query: GET_USERS,
    data: {
      getUsers: [
        memberRecord(ME),
        memberRecord('u2', { firstname: null, lastname: null, email: 'new@example.org', isAuth: false }),
      ],
    },
  });
  client.writeQuery({ query: GET_PROJECTS, data: { getProjects: [] } });
  await renderWithProviders(dialog, { client, theme: true });
  return { names };
}

beforeEach(() => {
  document.cookie = `user=${encodeURIComponent(JSON.stringify({ id: ME }))}; path=/`;
});
afterEach(cleanup);

describe('space dialog', () => {
  it('refuses a blank name without sending anything', async () => {
    const { names } = await renderDialog(<SpaceDialog onClose={() => {}} />);
    fireEvent.change(await screen.findByPlaceholderText('Type your space name here'), { target: { value: '   ' } });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Create space' })));
    expect(screen.getByRole('alert').textContent).toBe('Enter a space name');
    expect(names()).not.toContain('SetProject');
  });

  it('stays open with the typed name when the service refuses it, and nothing escapes unhandled', async () => {
    let closed = false;
    const { names } = await renderDialog(<SpaceDialog onClose={() => (closed = true)} />);
    const field = await screen.findByPlaceholderText<HTMLInputElement>('Type your space name here');
    expect(field.maxLength).toBe(100);
    fireEvent.change(field, { target: { value: 'Roadmap' } });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Create space' })));
    await waitFor(() => expect(names()).toContain('SetProject'));
    await waitFor(() => expect(screen.getByRole('button', { name: 'Create space' }).getAttribute('aria-busy')).toBe('false'));
    expect(closed).toBe(false);
    expect(field.value).toBe('Roadmap');
  });

  it('will not add a team user who has not registered', async () => {
    await renderDialog(<SpaceDialog onClose={() => {}} />);
    fireEvent.click(await screen.findByRole('button', { name: 'Add member' }));
    fireEvent.click(screen.getByRole('button', { name: /new@example.org/ }));
    expect(await screen.findByText('User must register first')).toBeTruthy();
    expect(document.querySelector('.bl-chip[data-user-id="u2"]')).toBeNull();
  });
});

describe('invitation dialog', () => {
  it('checks a new address once and reports the same address added twice', async () => {
    const { names } = await renderDialog(<InvitationDialog onClose={() => {}} />);
    const field = await screen.findByPlaceholderText('Email');
    const add = screen.getByRole('button', { name: 'Add' });
    fireEvent.change(field, { target: { value: 'bo@example.org' } });
    await act(async () => fireEvent.click(add));
    await waitFor(() => expect(screen.getByTestId('new-contacts').textContent).toContain('bo@example.org'));
    fireEvent.change(field, { target: { value: 'BO@example.org' } });
    await act(async () => fireEvent.click(add));
    expect(screen.getByRole('alert').textContent).toBe('Email already added as new contact');
    expect(names().filter((name) => name === 'CheckEmailMutation')).toHaveLength(1);
    // Typing again clears the message.
    fireEvent.change(field, { target: { value: 'x' } });
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

describe('app-download dialog', () => {
  it('shows only pictures the build carries', async () => {
    await renderDialog(<Phone onClose={() => {}} />);
    const pictures = Array.from(
      screen.getByTestId('phone-dialog').querySelectorAll('img'),
      (img) => img.getAttribute('src') ?? '',
    );
    expect(pictures).toHaveLength(4);
    for (const src of pictures) {
      expect(src).toMatch(/^\/images\//);
      expect(existsSync(join(process.cwd(), 'static', src)), src).toBe(true);
    }
  });
});

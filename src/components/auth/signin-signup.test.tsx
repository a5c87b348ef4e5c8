import { act, cleanup, fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadPage } from '@/hooks/auth/page-location';
import { setPhone } from '@/test-support/device';
import { routerLocation } from '@/test-support/render';
import { button, field, renderScreen, toasts, type, type Script } from './auth-test-harness';
import Signin from './Signin';
import SignupUser from './SignupUser';
import SignupInvite from './SignupInvite';

vi.mock('@/hooks/auth/page-location', () => ({ loadPage: vi.fn() }));

const SPACE = '65a1b2c3d4e5f60718293a4b';

const loginAnswer = (url: string | null = 'acme') => ({
  data: {
    login: {
      __typename: 'AuthPayload',
      token: 'tok-1',
      user: { __typename: 'User', id: 'u1', team: { __typename: 'Team', id: 't1', url } },
    },
  },
});

beforeEach(() => {
  setPhone(false);
  vi.mocked(loadPage).mockReset();
});
afterEach(() => {
  cleanup();
  document.cookie = 'user=; expires=Thu, 01 Jan 1970 00:00:00 GMT; path=/';
});

async function signInWith(email: string, password: string, script: Script, path = '/signin?x=1') {
  const view = await renderScreen(path, '/signin', <Signin />, script);
  type('Enter your email', email);
  type('Enter your password', password);
  await act(async () => {
    fireEvent.click(button('Sign In'));
  });
  return view;
}

describe('Signin', () => {
  it('enables "Sign In" only with both fields filled and no error showing', async () => {
    await renderScreen('/signin', '/signin', <Signin />);
    expect(button('Sign In').disabled).toBe(true);
    type('Enter your email', 'jane@example.com');
    expect(button('Sign In').disabled).toBe(true);
    type('Enter your password', 'secret-pass');
    expect(button('Sign In').disabled).toBe(false);

    type('Enter your email', '');
    fireEvent.blur(field('Enter your email'));
    expect(screen.getByText('Email cannot be empty')).toBeTruthy();
    expect(button('Sign In').disabled).toBe(true);
    type('Enter your email', 'j');
    expect(screen.queryByText('Email cannot be empty')).toBeNull();
  });

  it('shows the password message only while the address has none', async () => {
    await renderScreen('/signin', '/signin', <Signin />);
    fireEvent.blur(field('Enter your password'));
    expect(screen.getByText('Password cannot be empty')).toBeTruthy();
    fireEvent.blur(field('Enter your email'));
    expect(screen.getByText('Email cannot be empty')).toBeTruthy();
    expect(screen.queryByText('Password cannot be empty')).toBeNull();
  });

  it.each([
    ['No such user found', 'Invalid email', 'Enter your email'],
    ['Invalid password', 'Invalid password', 'Enter your password'],
    ['Something else broke', 'Invalid password', 'Enter your password'],
  ])('maps the service error %j to %j under the matching field', async (message, shown, placeholder) => {
    await signInWith('jane@example.com', 'wrong-pass', { Login: () => ({ errors: [{ message }] }) });
    const alert = await screen.findByText(shown);
    expect(field(placeholder).getAttribute('aria-describedby')).toBe(alert.id);
    expect(loadPage).not.toHaveBeenCalled();
  });

  it.each([
    ['a transport failure', () => new Error('offline')],
    ['an answer without a session', () => ({ data: { login: null } })],
  ])('reports %s as an unexpected error and stays signed out', async (_case, answer) => {
    await signInWith('jane@example.com', 'secret-pass', { Login: answer });
    expect(await screen.findByText('An unexpected error occurred')).toBeTruthy();
    expect(loadPage).not.toHaveBeenCalled();
  });

  it('stops before the service on a malformed address', async () => {
    const { sent } = await signInWith('jane@', 'secret-pass', { Login: () => loginAnswer() });
    expect(screen.getByText('Email invalid')).toBeTruthy();
    expect(sent).toEqual([]);
  });

  it('on a desktop loads the team host with the query; on a phone goes to /redirect instead', async () => {
    const { sent } = await signInWith(' jane@example.com ', 'secret-pass', { Login: () => loginAnswer() });
    await waitFor(() => expect(loadPage).toHaveBeenCalledWith('http://localhost:3000/?x=1'));
    expect(sent).toEqual([{ name: 'Login', variables: { email: 'jane@example.com', password: 'secret-pass' } }]);
    cleanup();

    vi.mocked(loadPage).mockReset();
    setPhone(true);
    await signInWith('jane@example.com', 'secret-pass', { Login: () => loginAnswer() }, '/signin?invite=9');
    await waitFor(() => expect(routerLocation.path).toBe('/redirect?token=tok-1&email=jane%40example.com&invite=9'));
    expect(loadPage).not.toHaveBeenCalled();
  });

  it('submits on Enter in a field, but not again while the first sign-in runs', async () => {
    const { names } = await renderScreen('/signin', '/signin', <Signin />, { Login: () => 'never' });
    type('Enter your email', 'jane@example.com');
    type('Enter your password', 'secret-pass');
    await act(async () => {
      fireEvent.keyDown(field('Enter your password'), { key: 'Enter' });
    });
    await act(async () => {
      fireEvent.keyDown(field('Enter your email'), { key: 'Enter' });
    });
    expect(names()).toEqual(['Login']);
  });

  it('carries the query to the reset and sign-up links', async () => {
    await renderScreen('/signin?ref=abc', '/signin', <Signin />);
    expect(screen.getByText('Forgot password?').getAttribute('href')).toBe('/signup/forgot?ref=abc');
    expect(screen.getByText('Sign Up').getAttribute('href')).toBe('/signup/user?ref=abc');
  });
});

const freeAddress: Script = { CheckEmailMutation: () => ({ data: { checkEmail: 'No Registered' } }) };
const created = (variables: Record<string, unknown>) => ({
  data: {
    setUserBasic: {
      __typename: 'AuthPayload',
      token: 'tok',
      user: {
        __typename: 'User',
        id: 'u9',
        firstname: variables.firstname,
        lastname: variables.lastname,
        email: variables.email,
      },
    },
  },
});

describe('SignupUser', () => {
  it('capitalises the full name as typed and registers a one-word name with a blank last name', async () => {
    const { sent } = await renderScreen(
      '/signup/user/p/' + SPACE + '/inv1?x=1',
      '/signup/user/p/:project/:invited?',
      <SignupUser />,
      {
        ...freeAddress,
        SetUserBasic: created,
      },
    );
    type('Enter your email', 'new@example.com');
    type('Enter your full name', 'jane doe');
    expect(field('Enter your full name').value).toBe('Jane Doe');
    type('Enter your full name', 'jANE');
    type('Enter your password', 'secret-pass');
    await act(async () => {
      fireEvent.click(button('Register New Account'));
    });
    await waitFor(() => expect(loadPage).toHaveBeenCalledWith('/signup/finish?x=1'));
    expect(sent.find((call) => call.name === 'SetUserBasic')?.variables).toEqual({
      firstname: 'Jane',
      lastname: ' ',
      email: 'new@example.com',
      password: 'secret-pass',
      project: SPACE,
      invited: 'inv1',
    });
  });

  it.each([
    [{ CheckEmailMutation: () => ({ data: { checkEmail: 'Registered' } }) }, 'Email already in use'],
    [{ CheckEmailMutation: () => ({ errors: [{ message: 'boom' }] }) }, 'Error checking email'],
    [{}, 'Email invalid', 'not-an-address'],
  ] as Array<[Script, string, string?]>)(
    'checks the address on leaving the field: %#',
    async (script, shown, email = 'jane@example.com') => {
      await renderScreen('/signup/user', '/signup/user', <SignupUser />, script);
      type('Enter your email', email);
      await act(async () => {
        fireEvent.blur(field('Enter your email'));
      });
      expect(await screen.findByText(shown)).toBeTruthy();
    },
  );

  it('shows the service refusal under the form and keeps the user on the page', async () => {
    await renderScreen('/signup/user', '/signup/user', <SignupUser />, {
      ...freeAddress,
      SetUserBasic: () => ({ errors: [{ message: 'Password must be at least 8 characters' }] }),
    });
    type('Enter your email', 'new@example.com');
    type('Enter your full name', 'Jane Doe');
    type('Enter your password', 'short');
    await act(async () => {
      fireEvent.click(button('Register New Account'));
    });
    expect(await screen.findByText('Password must be at least 8 characters')).toBeTruthy();
    expect(button('Register New Account').disabled).toBe(true);
    expect(loadPage).not.toHaveBeenCalled();
  });

  it('submits the values currently entered on Enter anywhere, showing every missing field', async () => {
    const { names } = await renderScreen('/signup/user', '/signup/user', <SignupUser />, freeAddress);
    type('Enter your email', 'new@example.com');
    await act(async () => {
      fireEvent.keyDown(document.body, { key: 'Enter' });
    });
    expect(screen.getByText('Full name cannot be empty')).toBeTruthy();
    expect(screen.getByText('Password cannot be empty')).toBeTruthy();
    expect(names()).toEqual(['CheckEmailMutation']);
  });

  it('a second submission while one runs shows the "Processing" toast and sends nothing more', async () => {
    const { names } = await renderScreen('/signup/user', '/signup/user', <SignupUser />, {
      ...freeAddress,
      SetUserBasic: () => 'never',
    });
    type('Enter your email', 'new@example.com');
    type('Enter your full name', 'Jane Doe');
    type('Enter your password', 'secret-pass');
    await act(async () => {
      fireEvent.keyDown(document.body, { key: 'Enter' });
    });
    await act(async () => {
      fireEvent.keyDown(document.body, { key: 'Enter' });
    });
    expect(names().filter((name) => name === 'SetUserBasic')).toHaveLength(1);
    expect(toasts).toContainEqual(
      expect.objectContaining({ variant: 'info', title: 'Processing', description: ' your application.' }),
    );
  });

  it('completing an invited account pre-fills the address read-only and skips the address check', async () => {
    const { sent, names } = await renderScreen('/signup/user/u/u7', '/signup/user/u/:user', <SignupUser />, {
      GetUserBasic: () => ({ data: { getUserBasic: { __typename: 'User', id: 'u7', email: 'invited@example.com' } } }),
      EdiUserBasic: () => ({
        data: { ediUserBasic: { __typename: 'AuthPayload', token: 't', user: { __typename: 'User', id: 'u7' } } },
      }),
    });
    await waitFor(() => expect(field('Enter your email').value).toBe('invited@example.com'));
    expect(field('Enter your email').readOnly).toBe(true);
    type('Enter your full name', 'ann lee');
    type('Enter your password', 'secret-pass');
    await act(async () => {
      fireEvent.click(button('Register New Account'));
    });
    await waitFor(() => expect(loadPage).toHaveBeenCalledWith('http://localhost:3000/'));
    expect(names()).toEqual(['GetUserBasic', 'EdiUserBasic']);
    expect(sent[1].variables).toEqual({
      id: 'u7',
      firstname: 'Ann',
      lastname: 'Lee',
      email: 'invited@example.com',
      password: 'secret-pass',
    });
  });
});

describe('SignupInvite', () => {
  const project = () => ({
    data: { getProjectBasic: { __typename: 'Project', id: SPACE, name: 'Apollo', logo: null, color: null } },
  });

  it('names the space, signs in with it on Enter and links to registration with the query', async () => {
    const { sent } = await renderScreen(
      `/signup/invite/${SPACE}/inv1?x=1`,
      '/signup/invite/:project/:invited?',
      <SignupInvite />,
      {
        GetProjectBasic: project,
        Login: () => loginAnswer(),
      },
    );
    expect(await screen.findByText('Sign in to join Apollo')).toBeTruthy();
    expect(screen.getByText('You\'ve been invited to join "Apollo". Just log in or register to join!')).toBeTruthy();
    expect(screen.getByText('Register New Account').getAttribute('href')).toBe(`/signup/user/p/${SPACE}/inv1?x=1`);
    type('Enter your email', 'jane@example.com');
    type('Enter your password', 'secret-pass');
    await act(async () => {
      fireEvent.keyDown(document.body, { key: 'Enter' });
    });
    await waitFor(() => expect(loadPage).toHaveBeenCalled());
    expect(sent.find((call) => call.name === 'Login')?.variables).toEqual({
      email: 'jane@example.com',
      password: 'secret-pass',
      project: SPACE,
    });
  });

  it('sends the visitor to plain sign-up when the space cannot be loaded', async () => {
    await renderScreen(`/signup/invite/${SPACE}?x=1`, '/signup/invite/:project/:invited?', <SignupInvite />, {
      GetProjectBasic: () => ({ errors: [{ message: 'No such space' }] }),
    });
    await waitFor(() => expect(routerLocation.path).toBe('/signup/user?x=1'));
  });

  it('joins the space once when already signed in, then lands on it', async () => {
    document.cookie = `user=${encodeURIComponent(JSON.stringify({ id: 'u1', email: 'a@b.io', teamId: 't1' }))}; path=/`;
    const { names } = await renderScreen(`/signup/invite/${SPACE}`, '/signup/invite/:project/:invited?', <SignupInvite />, {
      GetProjectBasic: project,
      JoinProject: () => ({ data: { joinProject: { __typename: 'Project', id: SPACE } } }),
    });
    await waitFor(() => expect(routerLocation.path).toBe(`/${SPACE}`));
    expect(names().filter((name) => name === 'JoinProject')).toHaveLength(1);
    expect(toasts).toContainEqual(expect.objectContaining({ variant: 'success', title: 'Project joined' }));
  });
});

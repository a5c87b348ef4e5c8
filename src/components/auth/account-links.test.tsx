import { act, cleanup, fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { loadPage } from '@/hooks/auth/page-location';
import { setPhone } from '@/test-support/device';
import { routerLocation } from '@/test-support/render';
import { button, field, renderScreen, toasts, type, type Script } from './auth-test-harness';
import VerifyEmail from './VerifyEmail';
import ForgotPassword from './ForgotPassword';
import UpdatePassword from './UpdatePassword';
import Redirect from './Redirect';

vi.mock('@/hooks/auth/page-location', () => ({ loadPage: vi.fn() }));

const enter = () =>
  act(async () => {
    fireEvent.keyDown(document.body, { key: 'Enter' });
  });

beforeEach(() => {
  setPhone(false);
  vi.mocked(loadPage).mockReset();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const verified = () => ({
  data: { verifyAccount: { __typename: 'AuthPayload', token: 'tok-v', user: { __typename: 'User', id: 'u1' } } },
});

describe('VerifyEmail', () => {
  it.each(['/signup/verify?email=a%40b.io', '/signup/verify?token=abc', '/signup/verify'])(
    '%s shows "Invalid verification link" and sends nothing',
    async (path) => {
      const { sent } = await renderScreen(path, '/signup/verify', <VerifyEmail />, { VerifyAccount: verified });
      expect(screen.getByText('Invalid verification link')).toBeTruthy();
      expect(sent).toEqual([]);
    },
  );

  it('verifies once and loads the team host with the query, less the spent e-mail and token', async () => {
    const { sent } = await renderScreen('/signup/verify?email=a%40b.io&token=abc&ref=mail', '/signup/verify', <VerifyEmail />, {
      VerifyAccount: verified,
    });
    await waitFor(() => expect(loadPage).toHaveBeenCalledWith('http://localhost:3000/?ref=mail'));
    expect(sent).toEqual([{ name: 'VerifyAccount', variables: { email: 'a@b.io', token: 'abc' } }]);
  });

  it('on a phone hands the session to /redirect', async () => {
    setPhone(true);
    await renderScreen('/signup/verify?email=a%40b.io&token=abc', '/signup/verify', <VerifyEmail />, { VerifyAccount: verified });
    await waitFor(() => expect(routerLocation.path).toBe('/redirect?token=tok-v&email=a%40b.io'));
    expect(loadPage).not.toHaveBeenCalled();
  });

  it.each([
    ['Link used', 'Your account was already verified! Go to Login.', 'Go to Login'],
    ['No such user', 'Your user was not found in Brisklane. Register again.', 'Register Again'],
  ])('a failure reading %j offers %j', async (message, text, action) => {
    await renderScreen('/signup/verify?email=a%40b.io&token=abc', '/signup/verify', <VerifyEmail />, {
      VerifyAccount: () => ({ errors: [{ message }] }),
    });
    expect(await screen.findByText(text)).toBeTruthy();
    expect(screen.getByText(action)).toBeTruthy();
  });

  it('any other failure offers a resend, replaced by "Check your email" once sent', async () => {
    const { sent } = await renderScreen('/signup/verify?email=a%40b.io&token=abc', '/signup/verify', <VerifyEmail />, {
      VerifyAccount: () => ({ errors: [{ message: 'Invalid or expired verification link' }] }),
      ResendEmail: () => ({ data: { resendEmail: true } }),
    });
    await act(async () => {
      fireEvent.click(await screen.findByRole('button', { name: 'Resend Verification Email' }));
    });
    expect(await screen.findByText('Check your email')).toBeTruthy();
    expect(sent[1]).toEqual({ name: 'ResendEmail', variables: { email: 'a@b.io' } });
  });
});

describe('ForgotPassword', () => {
  it('keeps "Send Reset Link" disabled until the address is well formed, and checks it on leaving', async () => {
    await renderScreen('/signup/forgot', '/signup/forgot', <ForgotPassword />);
    expect(button('Send Reset Link').disabled).toBe(true);
    type('Enter your email', 'jane@');
    fireEvent.blur(field('Enter your email'));
    expect(screen.getByText('Email invalid')).toBeTruthy();
    expect(button('Send Reset Link').disabled).toBe(true);
    type('Enter your email', 'jane@example.com');
    expect(button('Send Reset Link').disabled).toBe(false);
  });

  it('sends the address on Enter, confirms it, and goes back to the form on "Resend"', async () => {
    const { names } = await renderScreen('/signup/forgot', '/signup/forgot', <ForgotPassword />, {
      ForgotPassword: () => ({ data: { forgotPassword: true } }),
    });
    type('Enter your email', 'jane@example.com');
    await enter();
    expect(await screen.findByText('jane@example.com')).toBeTruthy();
    expect(screen.getByText('Check Your Email')).toBeTruthy();
    // Enter no longer submits once the confirmation shows.
    await enter();
    expect(names()).toEqual(['ForgotPassword']);
    fireEvent.click(button('Resend'));
    expect(button('Send Reset Link')).toBeTruthy();
  });

  it('a refused request marks the address', async () => {
    await renderScreen('/signup/forgot', '/signup/forgot', <ForgotPassword />, {
      ForgotPassword: () => ({ errors: [{ message: 'nope' }] }),
    });
    type('Enter your email', 'jane@example.com');
    await enter();
    expect(await screen.findByText('Error sending recovery email')).toBeTruthy();
  });
});

describe('UpdatePassword', () => {
  const path = '/signup/recover?email=a%40b.io&token=rt';
  const updated: Script = {
    UpdatePassword: () => ({
      data: { updatePassword: { __typename: 'AuthPayload', token: 'n', user: { __typename: 'User', id: 'u1' } } },
    }),
  };

  it.each([
    ['', '', 'Confirmation cannot be empty'],
    ['secret-pass', 'secret-pasS', 'Passwords do not match'],
  ])('leaving the confirmation with %j / %j shows %j', async (password, confirm, message) => {
    await renderScreen(path, '/signup/recover', <UpdatePassword />);
    type('Create a new password', password);
    type('Confirm the new password', confirm);
    fireEvent.blur(field('Confirm the new password'));
    expect(screen.getByText(message)).toBeTruthy();
  });

  it('updates on Enter, then shows the success and loads the origin without the spent e-mail and token', async () => {
    const { sent } = await renderScreen(path, '/signup/recover', <UpdatePassword />, updated);
    expect(button('Update Password').disabled).toBe(true);
    type('Create a new password', 'secret-pass');
    type('Confirm the new password', 'secret-pass');
    await enter();
    expect(await screen.findByText('Password Updated!')).toBeTruthy();
    expect(sent).toEqual([{ name: 'UpdatePassword', variables: { email: 'a@b.io', token: 'rt', password: 'secret-pass' } }]);
    expect(loadPage).toHaveBeenCalledWith('http://localhost:3000/');
    await enter();
    expect(sent).toHaveLength(1);
  });

  it('refuses mismatched passwords without asking the service', async () => {
    const { sent } = await renderScreen(path, '/signup/recover', <UpdatePassword />, updated);
    type('Create a new password', 'secret-pass');
    type('Confirm the new password', 'other-pass');
    await enter();
    expect(screen.getByText('Passwords do not match')).toBeTruthy();
    expect(sent).toEqual([]);
  });

  it('without token or e-mail shows the "Wrong Url." toast and sends nothing', async () => {
    const { sent } = await renderScreen('/signup/recover?email=a%40b.io', '/signup/recover', <UpdatePassword />, updated);
    type('Create a new password', 'secret-pass');
    type('Confirm the new password', 'secret-pass');
    await enter();
    expect(toasts).toContainEqual(
      expect.objectContaining({ variant: 'info', title: 'Wrong Url. ', description: 'Check token and email.' }),
    );
    expect(sent).toEqual([]);
  });

  it('shows the service refusal under the confirmation', async () => {
    await renderScreen(path, '/signup/recover', <UpdatePassword />, {
      UpdatePassword: () => ({ errors: [{ message: 'Invalid or expired link' }] }),
    });
    type('Create a new password', 'secret-pass');
    type('Confirm the new password', 'secret-pass');
    await enter();
    expect(await screen.findByText('Invalid or expired link')).toBeTruthy();
    expect(loadPage).not.toHaveBeenCalled();
  });
});

describe('Redirect', () => {
  it('sends a desktop straight to /', async () => {
    await renderScreen('/redirect?token=t&email=a%40b.io', '/redirect', <Redirect />);
    expect(routerLocation.path).toBe('/');
  });

  it('on iOS opens the app link in a hidden frame, then the store when the page stayed visible', async () => {
    vi.useFakeTimers();
    setPhone(true);
    await renderScreen('/redirect?token=t%2F1&email=a%40b.io', '/redirect', <Redirect />);
    const frame = document.querySelector('iframe');
    expect(frame?.getAttribute('src')).toBe('brisklane://login?token=t%2F1&email=a%40b.io');
    expect(screen.getByText('Download on App Store')).toBeTruthy();
    act(() => vi.advanceTimersByTime(1000));
    expect(document.querySelector('iframe')).toBeNull();
    expect(loadPage).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1500));
    expect(loadPage).toHaveBeenCalledWith(expect.stringContaining('apps.apple.com'));
  });

  it('stays put when the app took over (the page lost focus)', async () => {
    vi.useFakeTimers();
    setPhone(true);
    await renderScreen('/redirect', '/redirect', <Redirect />);
    expect(document.querySelector('iframe')?.getAttribute('src')).toBe('brisklane://');
    act(() => {
      window.dispatchEvent(new Event('blur'));
      vi.advanceTimersByTime(3000);
    });
    expect(loadPage).not.toHaveBeenCalled();
  });
});

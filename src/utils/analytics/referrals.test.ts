import { afterEach, describe, expect, it, vi } from 'vitest';
import { openReferralWidget, REFERRAL_GIVE_UP_MS, type ReferralPage } from './referrals';

const ANN = { email: 'ann@example.org', firstname: 'Ann', lastname: null };
const TEAM = { id: 't1', name: 'Acme' };

function fakePage({ tracker = true, widgetAfterCalls = Infinity } = {}) {
  const commands: unknown[][] = [];
  let checks = 0;
  const widget = document.createElement('div');
  widget.hidden = true;
  const page: ReferralPage = {
    tracker: () => (tracker ? (...args: unknown[]) => void commands.push(args) : undefined),
    widget: () => (++checks > widgetAfterCalls ? widget : null),
  };
  return { page, commands, widget };
}

afterEach(() => vi.useRealTimers());

describe('openReferralWidget', () => {
  it('shows a widget that is already there without asking for a token', async () => {
    const { page, commands, widget } = fakePage({ widgetAfterCalls: 0 });
    const fetchToken = vi.fn(async () => 'jwt');
    expect(await openReferralWidget(ANN, TEAM, fetchToken, page)).toBe(true);
    expect(widget.hidden).toBe(false);
    expect(fetchToken).not.toHaveBeenCalled();
    expect(commands).toEqual([]);
  });

  it.each([
    ['no address', { ...ANN, email: null }, true],
    ['no tracker', ANN, false],
  ])('does nothing with %s', async (_case, user, tracker) => {
    const { page, commands } = fakePage({ tracker });
    const fetchToken = vi.fn(async () => 'jwt');
    expect(await openReferralWidget(user, TEAM, fetchToken, page)).toBe(false);
    expect(fetchToken).not.toHaveBeenCalled();
    expect(commands).toEqual([]);
  });

  it('loads the widget with the platform token and the user, then shows it once it appears', async () => {
    vi.useFakeTimers();
    const { page, commands, widget } = fakePage({ widgetAfterCalls: 3 });
    const opened = openReferralWidget(ANN, TEAM, async () => 'signed.jwt.token', page);
    await vi.advanceTimersByTimeAsync(900);
    expect(await opened).toBe(true);
    expect(widget.hidden).toBe(false);
    expect(commands).toEqual([
      [
        'loadReferralWidget',
        {
          product_id: 'brisklane',
          auth_token: 'signed.jwt.token',
          user_details: { email: 'ann@example.org', first_name: 'Ann', last_name: '', company_id: 't1', company_name: 'Acme' },
        },
      ],
    ]);
  });

  it('gives up after ten seconds without a widget, and on a refused token loads nothing', async () => {
    vi.useFakeTimers();
    const never = fakePage();
    const opened = openReferralWidget(ANN, TEAM, async () => 'jwt', never.page);
    await vi.advanceTimersByTimeAsync(REFERRAL_GIVE_UP_MS + 300);
    expect(await opened).toBe(false);

    const refused = fakePage({ widgetAfterCalls: 0 });
    refused.page.widget = () => null;
    const failing = vi.fn(async (): Promise<string | null> => {
      throw new Error('Referrals are not configured');
    });
    expect(await openReferralWidget(ANN, TEAM, failing, refused.page)).toBe(false);
    expect(refused.commands).toEqual([]);
  });
});

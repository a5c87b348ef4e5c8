import { afterEach, describe, expect, it, vi } from 'vitest';
import { deviceFacts } from './device';
import { attachExperimentClient, eventMetadata, track } from './tracker';

describe('device facts', () => {
  it.each([
    [
      'Mozilla/5.0 (iPad; CPU OS 17_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.2 Mobile/15E148 Safari/604.1',
      { deviceType: 'mobile', browserName: 'Safari', browserVersion: '17.2', osName: 'iOS', osVersion: '17.2' },
    ],
    [
      'Mozilla/5.0 (iPad; CPU OS 17_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.2 Safari/604.1',
      { deviceType: 'tablet', browserName: 'Safari', browserVersion: '17.2', osName: 'iOS', osVersion: '17.2' },
    ],
    [
      'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36 Edg/120.0.1',
      { deviceType: 'desktop', browserName: 'Edge', browserVersion: '120.0.1', osName: 'Windows', osVersion: '10.0' },
    ],
    [
      'Mozilla/5.0 (X11; Linux x86_64; rv:121.0) Gecko/20100101 Firefox/121.0',
      { deviceType: 'desktop', browserName: 'Firefox', browserVersion: '121.0', osName: 'Linux', osVersion: '' },
    ],
    ['curl/8.0', { deviceType: 'desktop', browserName: 'Unknown', browserVersion: '', osName: 'Unknown', osVersion: '' }],
  ])('reads %s', (ua, expected) => {
    expect(deviceFacts(ua)).toEqual(expected);
  });
});

describe('track', () => {
  afterEach(() => {
    attachExperimentClient(null);
  });

  it('sends every property as text after the path', () => {
    expect(eventMetadata('/overview', { taskId: 'x', done: true })).toEqual({ path: '/overview', taskId: 'x', done: 'true' });
  });

  it('stays inert without a configured client key', () => {
    const logEvent = vi.fn();
    expect(attachExperimentClient({ logEvent, updateUserSync: vi.fn() })).toBe(false);
    track('task_created', { taskId: 'x' });
    expect(logEvent).not.toHaveBeenCalled();
  });
});

import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, waitFor } from '@testing-library/react';
import { GET_TASK } from '@/js/queries';
import type { Task } from '@/js/types';
import { TIMER_STORAGE_KEY, timerRecord, useTimerStore } from '@/components/stores/useTimerStore';
import { scriptedClient } from '@/test-support/apollo';
import { renderHookWithProviders } from '@/test-support/render';
import { taskDetailRecord } from '@/utils/cache-utils/test-fixtures';
import { formatTime, formatTimeDigital, parseDuration } from './time-format';
import { useAddTimeEntry, useRemoveTimeEntry } from './use-time-entries';

describe('time texts', () => {
  it.each([
    [3725, '1h 2m 5s', '01:02:05'],
    [65, '1m 5s', '01:05'],
    [7, '7s', '00:07'],
    [3600, '1h 0m 0s', '01:00:00'],
    [-3, '0s', '00:00'],
  ])('%i seconds', (seconds, text, digital) => {
    expect(formatTime(seconds)).toBe(text);
    expect(formatTimeDigital(seconds)).toBe(digital);
  });

  it.each([
    ['1h 30m', 5400],
    ['1,5h', 5400],
    ['1.5 h', 5400],
    ['90m', 5400],
    ['45', 0],
    ['15m', 900],
    ['', 0],
  ])('reads the typed duration %j', (text, seconds) => {
    expect(parseDuration(text)).toBe(seconds);
  });
});

describe('the stopwatch', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date('2026-06-10T09:00:00Z'));
    useTimerStore.getState().resetTimer();
  });
  afterEach(() => vi.useRealTimers());
  const task = { id: 't1', name: 'Write', color: '#fff' };
  const advance = (seconds: number) => vi.setSystemTime(Date.now() + seconds * 1000);

  it('counts stretches and records the start of the last one', () => {
    const store = useTimerStore.getState();
    store.startTimer(task);
    advance(10);
    store.pauseTimer();
    advance(60); // paused time does not count
    store.resumeTimer();
    const resumedAt = new Date(Date.now()).toISOString();
    advance(5.4);
    expect(timerRecord(useTimerStore.getState())).toEqual({ duration: 15, startTime: resumedAt });
  });

  it('records nothing under a second, and a paused stopwatch still records its time', () => {
    const store = useTimerStore.getState();
    store.startTimer(task);
    advance(0.9);
    expect(timerRecord(useTimerStore.getState())).toBeNull();
    advance(20);
    store.pauseTimer();
    advance(300);
    expect(timerRecord(useTimerStore.getState())?.duration).toBe(20);
  });

  it('a second task replaces the first without its time; starting the running task again changes nothing', () => {
    const store = useTimerStore.getState();
    store.startTimer(task);
    advance(30);
    store.startTimer(task);
    expect(timerRecord(useTimerStore.getState())?.duration).toBe(30);
    store.startTimer({ id: 't2', name: 'Review' });
    advance(2);
    expect(useTimerStore.getState().activeTask?.id).toBe('t2');
    expect(timerRecord(useTimerStore.getState())?.duration).toBe(2);
  });

  it('is kept in local storage, so a restarted client finds it running from its start', async () => {
    useTimerStore.getState().startTimer(task);
    const startedAt = Date.now();
    expect(JSON.parse(localStorage.getItem(TIMER_STORAGE_KEY) ?? '{}').state).toMatchObject({
      activeTask: { id: 't1' },
      startTime: startedAt,
      isRunning: true,
    });
    const stored = localStorage.getItem(TIMER_STORAGE_KEY) ?? '';
    useTimerStore.setState({ activeTask: null, startTime: null, isRunning: false });
    localStorage.setItem(TIMER_STORAGE_KEY, stored);
    await useTimerStore.persist.rehydrate();
    advance(42);
    expect(useTimerStore.getState().isRunning).toBe(true);
    expect(timerRecord(useTimerStore.getState())?.duration).toBe(42);
  });
});

describe('time entries', () => {
  const cachedTask = (client: ReturnType<typeof scriptedClient>['client']) =>
    client.cache.readQuery<{ getTask: Task }>({ query: GET_TASK, variables: { id: 't1' }, optimistic: true })?.getTask;

  function setup(script: Parameters<typeof scriptedClient>[0]) {
    const scripted = scriptedClient(script);
    scripted.client.writeQuery({
      query: GET_TASK,
      variables: { id: 't1' },
      data: {
        getTask: taskDetailRecord('t1', {
          totalTrackedTime: 60,
          trackingTimes: [
            {
              __typename: 'TrackingTime',
              id: 'e1',
              duration: 60,
              startTime: '2026-06-10T08:00:00.000Z',
              description: null,
              createdAt: null,
              user: { __typename: 'User', id: 'u1', firstname: 'A', lastname: 'B', profileImg: null },
            },
          ],
        }),
      },
    });
    return scripted;
  }

  it('an added entry shows at once in the entries and the total, and stays when the service confirms', async () => {
    let answer: (value: unknown) => void = () => {};
    const scripted = setup({
      AddTimeEntry: (variables) =>
        new Promise((resolve) => {
          answer = () =>
            resolve({
              data: {
                addTimeEntry: {
                  __typename: 'TrackingTime',
                  ...variables,
                  description: null,
                  createdAt: 'now',
                  user: { __typename: 'User', id: 'u1' },
                },
              },
            });
        }),
    });
    const { result } = renderHookWithProviders(() => useAddTimeEntry(), { client: scripted.client, theme: true });
    let pending: Promise<unknown> = Promise.resolve();
    act(() => {
      pending = result.current.addTimeEntry('t1', 90, null, '2026-06-10T09:00:00.000Z', 'e2');
    });
    await waitFor(() => expect(cachedTask(scripted.client)?.totalTrackedTime).toBe(150));
    expect(cachedTask(scripted.client)?.trackingTimes?.map((entry) => entry?.id)).toEqual(['e1', 'e2']);
    answer(null);
    await act(() => pending);
    expect(cachedTask(scripted.client)?.trackingTimes?.map((entry) => entry?.id)).toEqual(['e1', 'e2']);
    expect(scripted.sent.find((op) => op.name === 'AddTimeEntry')?.variables).toMatchObject({
      task: 't1',
      duration: 90,
      id: 'e2',
    });
  });

  it('a removed entry leaves at once and comes back when the service refuses', async () => {
    let refuse: () => void = () => {};
    const scripted = setup({
      RemoveTimeEntry: () => new Promise((resolve) => (refuse = () => resolve({ errors: [{ message: 'No such entry' }] }))),
    });
    const { result } = renderHookWithProviders(() => useRemoveTimeEntry(), { client: scripted.client, theme: true });
    let pending: Promise<unknown> = Promise.resolve();
    act(() => {
      pending = result.current.removeTimeEntry('e1', 't1');
    });
    await waitFor(() => expect(cachedTask(scripted.client)?.totalTrackedTime).toBe(0));
    refuse();
    await act(async () => expect(await pending).toBeNull());
    expect(cachedTask(scripted.client)?.trackingTimes?.map((entry) => entry?.id)).toEqual(['e1']);
    expect(cachedTask(scripted.client)?.totalTrackedTime).toBe(60);
  });
});

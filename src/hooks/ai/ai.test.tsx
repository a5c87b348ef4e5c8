import { act, cleanup, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { GET_AI_MESSAGES } from '@/js/queries';
import type { MessageAi } from '@/js/types';
import { extractValues } from '@/js/services/ai-stream-format';
import { useChatStore } from '@/components/stores';
import { scriptedClient } from '@/test-support/apollo';
import { renderHookWithProviders } from '@/test-support/render';
import { readAnswerStream } from './read-answer-stream';
import { useAiStream } from './use-ai-stream';
import { PREVIEW_ID } from './ai-records';

const encoder = new TextEncoder();

/** A body whose steps the test pushes one at a time. */
function steppedBody() {
  let controller!: ReadableStreamDefaultController<Uint8Array>;
  const body = new ReadableStream<Uint8Array>({ start: (c) => (controller = c) });
  return {
    body,
    push: (step: string | Uint8Array) => controller.enqueue(typeof step === 'string' ? encoder.encode(step) : step),
    end: () => controller.close(),
    fail: () => controller.error(new Error('connection reset')),
  };
}

async function readAll(steps: Array<string | Uint8Array>) {
  const stream = steppedBody();
  steps.forEach(stream.push);
  stream.end();
  const statuses: string[] = [];
  const read = await readAnswerStream(stream.body, {
    isStopped: () => false,
    onStatus: (s) => statuses.push(s),
    onAnswer: () => undefined,
  });
  return { ...read, statuses };
}

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  useChatStore.getState().setLoadingStatus(null);
});

describe('the answer stream', () => {
  const snowman = encoder.encode('data: "☃"\n');
  it.each([
    ['texts of several lines join and only \\n and \\" are unescaped', ['data: "Hel"\ndata: "lo\\nworld"\n'], 'Hello\nworld'],
    ['a line cut between steps arrives whole', ['data: "Hel', 'lo"\n'], 'Hello'],
    ['the last line needs no line feed', ['data: "a"\ndata: "b"'], 'ab'],
    ['a character split across steps is completed', [snowman.slice(0, 8), snowman.slice(8)], '☃'],
    ['quotes and other escapes', ['data: "say \\"hi\\" \\t"\n'], 'say "hi" \\t'],
    ['several texts on one line', ['data: "a" data: "b"\n'], 'ab'],
  ])('%s', async (_, steps, answer) => {
    expect((await readAll(steps)).answer).toBe(answer);
  });

  it('announces statuses and notes a failure line', async () => {
    const read = await readAll(['loading: Searching documents\n', 'data: "Half"\nerror: The AI assistant stopped answering.\n']);
    expect(read.statuses).toEqual(['Searching documents']);
    expect(read.answer).toBe('Half');
    expect(read.failure).toBe('The AI assistant stopped answering.');
    expect(extractValues('nothing here').contents).toEqual([]);
  });
});

describe('useAiStream', () => {
  const CONVERSATION = 'c1';

  function setUp() {
    const scripted = scriptedClient({
      SetAiMessage: (v) => ({
        data: {
          setAiMessage: {
            __typename: 'MessageAi',
            id: `m-${String(v.type)}`,
            body: v.body,
            type: v.type,
            createdAt: new Date().toISOString(),
          },
        },
      }),
    });
    scripted.client.writeQuery({
      query: GET_AI_MESSAGES,
      variables: { aiconversation: CONVERSATION },
      data: { getAiMessages: [] },
    });
    const stream = steppedBody();
    const fetchMock = vi.fn().mockResolvedValue(new Response(stream.body, { status: 200 }));
    vi.stubGlobal('fetch', fetchMock);
    const rendered = renderHookWithProviders(() => useAiStream(CONVERSATION), { client: scripted.client, theme: true });
    const held = () =>
      scripted.client.readQuery<{ getAiMessages: MessageAi[] }>({
        query: GET_AI_MESSAGES,
        variables: { aiconversation: CONVERSATION },
      })?.getAiMessages ?? [];
    return { ...scripted, stream, fetchMock, rendered, held };
  }

  it('stores the question, shows the answer as it grows with the status, then stores the answer', async () => {
    const { sent, stream, fetchMock, rendered, held } = setUp();
    const onEnd = vi.fn();
    let asking!: Promise<void>;
    act(() => {
      asking = rendered.result.current.requestAI('Say hello', onEnd);
    });
    await waitFor(() => expect(fetchMock).toHaveBeenCalled());
    expect(JSON.parse(fetchMock.mock.calls[0][1].body as string)).toEqual({ message: 'Say hello', conversation: CONVERSATION });
    expect(sent[0]).toEqual({
      name: 'SetAiMessage',
      variables: { aiconversation: CONVERSATION, body: 'Say hello', type: 'user' },
    });

    stream.push('loading: Thinking…\ndata: "Hel"\n');
    await waitFor(() => expect(held()[0]).toMatchObject({ id: PREVIEW_ID, body: 'Hel', type: 'ai' }));
    expect(useChatStore.getState().loadingStatus).toBe('Thinking…');
    expect(rendered.result.current.loading).toBe(true);
    stream.push('data: "lo"');
    stream.end();
    await act(() => asking);

    expect(sent.at(-1)).toEqual({ name: 'SetAiMessage', variables: { aiconversation: CONVERSATION, body: 'Hello', type: 'ai' } });
    expect(held().map((m) => [m.type, m.body])).toEqual([
      ['ai', 'Hello'],
      ['user', 'Say hello'],
    ]);
    expect(useChatStore.getState().loadingStatus).toBeNull();
    expect(rendered.result.current.loading).toBe(false);
    expect(onEnd).toHaveBeenCalledOnce();
  });

  it.each([
    ['a failure line', (s: ReturnType<typeof steppedBody>) => (s.push('data: "Half"\nerror: stopped\n'), s.end())],
    ['a reading error', (s: ReturnType<typeof steppedBody>) => (s.push('data: "Half"\n'), s.fail())],
  ])('keeps nothing of an answer that ends with %s', async (_, breakOff) => {
    const { sent, stream, fetchMock, rendered, held } = setUp();
    let asking!: Promise<void>;
    act(() => {
      asking = rendered.result.current.requestAI('Tell me', () => undefined);
    });
    await waitFor(() => expect(fetchMock).toHaveBeenCalled());
    breakOff(stream);
    await act(() => asking);
    expect(sent.filter((op) => op.variables.type === 'ai')).toEqual([]);
    expect(held().map((m) => m.id)).toEqual(['m-user']);
    expect(rendered.result.current.loading).toBe(false);
  });
});

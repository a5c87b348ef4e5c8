import { act, cleanup, renderHook, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useAiTool } from './use-ai-tool';
import type { AiEditor } from './types';

const encoder = new TextEncoder();

function steppedBody() {
  let controller!: ReadableStreamDefaultController<Uint8Array>;
  const body = new ReadableStream<Uint8Array>({ start: (c) => (controller = c) });
  return { body, push: (text: string) => controller.enqueue(encoder.encode(text)), end: () => controller.close() };
}

/** The few editor calls the tool makes, recorded. */
function fakeEditor(selectedBlocks: { id: string }[] | undefined) {
  const document = [
    {
      id: 'a',
      type: 'paragraph',
      content: [{ type: 'text', text: 'One', styles: { textColor: 'white', backgroundColor: 'hblue' } }],
    },
    { id: 'b', type: 'paragraph', content: [{ type: 'text', text: 'Two', styles: {} }] },
  ];
  const editor = {
    document,
    getSelectedText: () => 'One',
    getSelection: () => (selectedBlocks ? { blocks: selectedBlocks } : undefined),
    getTextCursorPosition: () => ({ block: document[1] }),
    tryParseMarkdownToBlocks: (markdown: string) => [{ id: 'x', type: 'paragraph', content: markdown, children: [] }],
    insertBlocks: vi.fn(),
    replaceBlocks: vi.fn(),
    updateBlock: vi.fn(),
    transact: (run: () => void) => run(),
    focus: vi.fn(),
  };
  return editor;
}

function setUp(response: Response, selectedBlocks?: { id: string }[]) {
  const fetchMock = vi.fn().mockResolvedValue(response);
  vi.stubGlobal('fetch', fetchMock);
  const editor = fakeEditor(selectedBlocks);
  const setToolbar = vi.fn();
  const rendered = renderHook(() => useAiTool({ editor: editor as unknown as AiEditor, setToolbar, title: 'Plan' }));
  return { fetchMock, editor, setToolbar, rendered };
}

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe('the writing tool', () => {
  it('shows the answer as it streams and replaces all selected blocks with it, marking removed', async () => {
    const stream = steppedBody();
    const selected = [{ id: 'a' }, { id: 'b' }, { id: 'c' }];
    const { fetchMock, editor, setToolbar, rendered } = setUp(new Response(stream.body), selected);
    act(() => rendered.result.current.handleAction('translate', 'french'));
    await waitFor(() => expect(fetchMock).toHaveBeenCalled());
    expect(JSON.parse(fetchMock.mock.calls[0][1].body as string)).toEqual({
      action: 'translate to french',
      message: 'One',
      context: { blocks: editor.document, title: 'Plan' },
    });
    stream.push('loading: Thinking…\ndata: "Un"\n');
    await waitFor(() => expect(rendered.result.current.streamingMessage).toBe('Un'));
    expect(rendered.result.current.loading).toBe(true);
    stream.push('data: "\\nDeux"\n');
    stream.end();
    await waitFor(() => expect(rendered.result.current.loading).toBe(false));
    expect(rendered.result.current.streamingMessage).toBe('Un\nDeux');

    act(() => rendered.result.current.handleAction('replace'));
    expect(editor.replaceBlocks).toHaveBeenCalledWith(selected, [{ type: 'paragraph', content: 'Un\nDeux', children: [] }]);
    expect(editor.updateBlock).toHaveBeenCalledWith('a', { content: [{ type: 'text', text: 'One', styles: {} }] });
    expect(rendered.result.current.streamingMessage).toBe('');
    expect(setToolbar).toHaveBeenLastCalledWith('basic');
  });

  it('continues from the answer shown so far, and inserts below the block at the cursor', async () => {
    const first = steppedBody();
    const { fetchMock, editor, rendered } = setUp(new Response(first.body));
    act(() => rendered.result.current.handleAction('improve'));
    first.push('data: "Better"\n');
    first.end();
    await waitFor(() => expect(rendered.result.current.loading).toBe(false));
    const second = steppedBody();
    fetchMock.mockResolvedValueOnce(new Response(second.body));
    act(() => rendered.result.current.handleAction('continue'));
    await waitFor(() => expect(fetchMock).toHaveBeenCalledTimes(2));
    expect(JSON.parse(fetchMock.mock.calls[1][1].body as string)).toMatchObject({ action: 'continue', message: 'Better' });
    second.push('data: "Better still"\n');
    second.end();
    await waitFor(() => expect(rendered.result.current.streamingMessage).toBe('Better still'));
    act(() => rendered.result.current.handleAction('insert'));
    expect(editor.insertBlocks).toHaveBeenCalledWith(
      [expect.objectContaining({ content: 'Better still' })],
      editor.document[1],
      'after',
    );
  });

  it.each([
    [
      'the not-configured line shows instead of an answer',
      () =>
        new Response(
          'data: "The AI assistant is not configured on this server."\nerror: The AI assistant is not configured on this server.\n',
        ),
      'The AI assistant is not configured on this server.',
    ],
    [
      'a refused request shows the service’s reason',
      () =>
        Response.json(
          { details: { message: 'The selected text is too long for the AI writing tool; select a shorter part.' } },
          { status: 400 },
        ),
      'The selected text is too long for the AI writing tool; select a shorter part.',
    ],
    [
      'an answer without words of its own gets the tool’s',
      () => new Response('oops', { status: 500 }),
      'The AI could not answer. Please try again.',
    ],
  ])('%s', async (_, response, shown) => {
    const { rendered } = setUp(response());
    act(() => rendered.result.current.handleAction('shorter'));
    await waitFor(() => expect(rendered.result.current.failure).toBe(shown));
    expect(rendered.result.current.streamingMessage).toBe('');
    expect(rendered.result.current.loading).toBe(false);
  });

  it('cancelling while the answer arrives hangs up, closes, and nothing arrives later', async () => {
    const stream = steppedBody();
    const { fetchMock, setToolbar, rendered } = setUp(new Response(stream.body));
    act(() => rendered.result.current.handleAction('summarize'));
    stream.push('data: "Part"\n');
    await waitFor(() => expect(rendered.result.current.streamingMessage).toBe('Part'));
    act(() => rendered.result.current.handleAction('discard'));
    expect((fetchMock.mock.calls[0][1].signal as AbortSignal).aborted).toBe(true);
    stream.push('data: " more"\n');
    stream.end();
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(rendered.result.current.streamingMessage).toBe('');
    expect(rendered.result.current.loading).toBe(false);
    expect(setToolbar).toHaveBeenLastCalledWith('basic');
  });
});

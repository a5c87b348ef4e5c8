import { createServer, type IncomingMessage, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';

/**
 * A chat-completions provider on loopback that streams each answer as server-sent events,
 * one piece at a time: a piece goes out only once the test releases it, so a test can look
 * at the page between pieces.
 */
export interface FakeChatProvider {
  /** The base address the service is given (…/v1). */
  baseUrl: string;
  /** The JSON bodies of the requests so far. */
  requests: Array<{ model?: string; stream?: boolean; messages?: Array<{ role: string; content: string }> }>;
  /** What the next answer says, piece by piece. */
  script(pieces: string[]): void;
  /** Lets the next `count` pieces of the answer in progress go out. */
  release(count?: number): void;
  stop(): Promise<void>;
}

export async function startFakeChatProvider(): Promise<FakeChatProvider> {
  let pieces: string[] = [];
  let released = 0;
  let wake: (() => void) | null = null;
  const requests: FakeChatProvider['requests'] = [];

  const waitForRelease = (index: number) =>
    new Promise<void>((resolve) => {
      const check = () => (released > index ? resolve() : (wake = check));
      check();
    });

  const answer = async (request: IncomingMessage, response: ServerResponse) => {
    let body = '';
    for await (const chunk of request) body += String(chunk);
    requests.push(JSON.parse(body) as FakeChatProvider['requests'][number]);
    response.writeHead(200, { 'Content-Type': 'text/event-stream', 'Cache-Control': 'no-cache' });
    const script = pieces;
    for (let i = 0; i < script.length; i += 1) {
      await waitForRelease(i);
      if (response.destroyed) return;
      const chunk = {
        object: 'chat.completion.chunk',
        choices: [{ index: 0, delta: { content: script[i] }, finish_reason: null }],
      };
      response.write(`data: ${JSON.stringify(chunk)}\n\n`);
    }
    response.end('data: [DONE]\n\n');
  };

  const server = createServer((request, response) => void answer(request, response));
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address() as AddressInfo;
  return {
    baseUrl: `http://127.0.0.1:${port}/v1`,
    requests,
    script(next) {
      pieces = next;
      released = 0;
    },
    release(count = 1) {
      released += count;
      const next = wake;
      wake = null;
      next?.();
    },
    stop: () =>
      new Promise<void>((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}

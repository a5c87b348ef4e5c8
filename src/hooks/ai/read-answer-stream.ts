import { extractValues, unescapeAnswer } from '@/js/services/ai-stream-format';

export interface AnswerHandlers {
  /** True once a newer request took over: reading ends at the next step. */
  isStopped(): boolean;
  onStatus(status: string): void;
  /** The whole answer so far, each time it grows. */
  onAnswer(answer: string): void;
}

export interface ReadAnswer {
  answer: string;
  /** Set when the service ended the answer with a failure line. */
  failure: string | null;
  stopped: boolean;
}

/**
 * Reads a streamed answer step by step: bytes are decoded as UTF-8 across steps, complete
 * lines are read at once and a cut line waits for the rest; the last line is read when the
 * body ends. A reading error is thrown to the caller.
 */
export async function readAnswerStream(body: ReadableStream<Uint8Array>, handlers: AnswerHandlers): Promise<ReadAnswer> {
  const reader = body.getReader();
  const decoder = new TextDecoder('utf-8');
  let buffer = '';
  let answer = '';
  let failure: string | null = null;
  const take = (lines: string) => {
    const { contents, loadingStatus, failure: failed } = extractValues(lines);
    if (loadingStatus !== null) handlers.onStatus(loadingStatus);
    if (failed !== null) failure = failed;
    if (contents.length > 0) {
      answer += unescapeAnswer(contents.join(''));
      handlers.onAnswer(answer);
    }
  };
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (handlers.isStopped()) return { answer, failure, stopped: true };
      if (done) break;
      buffer += decoder.decode(value, { stream: true });
      const cut = buffer.lastIndexOf('\n');
      if (cut === -1) continue;
      take(buffer.slice(0, cut));
      buffer = buffer.slice(cut + 1);
    }
    buffer += decoder.decode();
    if (buffer) take(buffer);
    return { answer, failure, stopped: false };
  } finally {
    reader.releaseLock();
  }
}

import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Markdown } from '@/components/Chats/ai/Markdown';
import type { ActionType } from './ai-constants';
import { AiToolMenu } from './AiToolMenu';
import type { ToolbarMode } from './types';

export interface AiToolProps {
  selectedText: string;
  handleAction(action: ActionType, secondOption?: string): void;
  loading: boolean;
  toolbar: ToolbarMode;
  streamingMessage: string;
  failure?: string | null;
  isMobile?: boolean;
}

/** The writing tool's panel: a request field, the answer as it streams, and the actions. */
export function AiTool({ selectedText, handleAction, loading, toolbar, streamingMessage, failure, isMobile }: AiToolProps) {
  const { t } = useTranslation('global');
  const [request, setRequest] = useState('');
  const field = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (toolbar === 'ai') field.current?.focus({ preventScroll: true });
  }, [toolbar]);
  if (toolbar !== 'ai') return null;

  const send = () => {
    if (request.trim()) handleAction('custom', request);
  };
  const waiting = loading && !streamingMessage;

  return (
    <div className={`ai-tool${isMobile ? ' is-mobile' : ''}`} data-testid="ai-tool" aria-busy={loading}>
      <form
        className="ai-tool-ask"
        onSubmit={(event) => {
          event.preventDefault();
          send();
        }}
      >
        <span className="ai-tool-brain" aria-hidden>
          🧠
        </span>
        <input
          ref={field}
          className="ai-tool-field"
          data-testid="ai-tool-field"
          value={request}
          onChange={(event) => setRequest(event.target.value)}
          placeholder={waiting ? t('aitool.waiting', 'Waiting for AI response...') : `${t('aitool.ask', 'Ask')} Brisklane AI`}
        />
        <button type="submit" className="ai-tool-send" disabled={!request.trim()}>
          {t('aitool.send', 'Send')}
        </button>
      </form>
      {failure ? (
        <div className="ai-tool-failure" role="alert" data-testid="ai-tool-failure">
          {failure}
        </div>
      ) : streamingMessage ? (
        <div className="ai-tool-answer" data-testid="ai-tool-answer" aria-live="polite">
          <Markdown text={streamingMessage} />
        </div>
      ) : waiting ? (
        <div className="ai-tool-waiting" role="status">
          {t('aitool.waiting', 'Waiting for AI response...')}
        </div>
      ) : null}
      <AiToolMenu
        selectedText={selectedText}
        hasMessage={!!streamingMessage}
        failed={!!failure}
        handleAction={handleAction}
        isMobile={isMobile}
      />
    </div>
  );
}

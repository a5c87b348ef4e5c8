import { createContext, useContext } from 'react';
import type { AiToolState } from './use-ai-tool';
import type { ToolbarMode } from './types';

export interface AiToolContextValue extends AiToolState {
  toolbar: ToolbarMode;
  setToolbar(mode: ToolbarMode): void;
  isMobile: boolean;
}

/** The AI tool of the editor around: its toolbar mode and its answer. */
export const AiToolContext = createContext<AiToolContextValue | null>(null);

export function useAiToolContext(): AiToolContextValue {
  const value = useContext(AiToolContext);
  if (!value) throw new Error('useAiToolContext is used outside an editor');
  return value;
}

import { createContext, useContext } from 'react';

export interface DictationContextValue {
  /** Starts dictation into the editor; the first segment goes at the block of the cursor. */
  startDictation(): void;
  /** A recording is running or finishing. */
  busy: boolean;
}

/** Dictation of the editor around, for its menus. */
export const DictationContext = createContext<DictationContextValue | null>(null);

export function useDictationContext(): DictationContextValue | null {
  return useContext(DictationContext);
}

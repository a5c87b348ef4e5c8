import { filterSuggestionItems } from '@blocknote/core';
import { getDefaultReactSlashMenuItems, type DefaultReactSuggestionItem } from '@blocknote/react';
import type { TFunction } from 'i18next';
import { selectBlockAndOpenAI } from './ai-selection';
import type { AiEditor, ToolbarMode } from './types';

// The menu closes first, so the selection the tool makes is not lost in its closing.
const AFTER_MENU_CLOSES_MS = 50;

/** The slash menu: "Ask Brisklane AI", dictation, then the kit's blocks. */
export function slashMenuItems(
  editor: AiEditor,
  setToolbar: (mode: ToolbarMode) => void,
  t: TFunction,
  startDictation: () => void,
): DefaultReactSuggestionItem[] {
  const askAi: DefaultReactSuggestionItem = {
    title: 'Ask Brisklane AI',
    aliases: ['ai', 'askai', 'brisklane'],
    group: 'AI',
    icon: <span aria-hidden>🧠</span>,
    subtext: t('aitool.generate_subtext', 'Generate content with AI'),
    onItemClick: () => {
      setTimeout(() => {
        const block = editor.getTextCursorPosition().block;
        if (!block) return setToolbar('ai');
        editor.focus();
        selectBlockAndOpenAI(editor, block.id, setToolbar, false);
      }, AFTER_MENU_CLOSES_MS);
    },
  };
  const voice: DefaultReactSuggestionItem = {
    title: t('docs.voice_to_text', 'Voice to Text'),
    aliases: ['voice', 'speech', 'microphone', 'mic', 'stt', 'dictate'],
    group: 'AI',
    icon: <span aria-hidden>🎤</span>,
    subtext: t('chat_input.transcribing', 'Transcribing...'),
    onItemClick: startDictation,
  };
  return [askAi, voice, ...getDefaultReactSlashMenuItems(editor as never)];
}

export function filteredSlashItems(items: DefaultReactSuggestionItem[], query: string) {
  return filterSuggestionItems(items, query);
}

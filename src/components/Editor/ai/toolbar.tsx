import { FormattingToolbarExtension } from '@blocknote/core/extensions';
import {
  FormattingToolbar,
  getFormattingToolbarItems,
  useBlockNoteEditor,
  useComponentsContext,
  useExtensionState,
} from '@blocknote/react';
import { useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { AiTool } from './AiTool';
import { useAiToolContext } from './ai-context';
import { markSelectionAndOpenAI } from './ai-selection';
import type { AiEditor } from './types';

/** The toolbar's AI button: marks the selection for the tool and opens it. */
export function ToolbarButton() {
  const { t } = useTranslation('global');
  const Components = useComponentsContext()!;
  const editor = useBlockNoteEditor() as unknown as AiEditor;
  const { setToolbar } = useAiToolContext();
  return (
    <Components.FormattingToolbar.Button
      className="ai-toolbar-button"
      mainTooltip="Brisklane AI"
      label={`${t('aitool.ask', 'Ask')} AI`}
      icon={<span aria-hidden>🧠</span>}
      onClick={() => markSelectionAndOpenAI(editor, setToolbar)}
    >
      {`${t('aitool.ask', 'Ask')} AI`}
    </Components.FormattingToolbar.Button>
  );
}

/** The AI panel in place of the formatting buttons while the tool is open. */
export function AiToolPanel() {
  const editor = useBlockNoteEditor() as unknown as AiEditor;
  const ai = useAiToolContext();
  return (
    <AiTool
      selectedText={editor.getSelectedText()}
      handleAction={ai.handleAction}
      loading={ai.loading}
      toolbar={ai.toolbar}
      streamingMessage={ai.streamingMessage}
      failure={ai.failure}
      isMobile={ai.isMobile}
    />
  );
}

/** The formatting toolbar: the AI tool in mode "ai", else the AI button and the kit's buttons. */
export function CustomFormattingToolbarContent() {
  const { toolbar } = useAiToolContext();
  if (toolbar === 'ai')
    return (
      <div className="bn-toolbar ai-toolbar">
        <AiToolPanel />
      </div>
    );
  return (
    <FormattingToolbar>
      <ToolbarButton key="aiButton" />
      {getFormattingToolbarItems()}
    </FormattingToolbar>
  );
}

/** Closes the AI tool whenever the floating toolbar that holds it goes away. */
export function useCloseAiWithToolbar() {
  const editor = useBlockNoteEditor();
  const shown = useExtensionState(FormattingToolbarExtension, { editor });
  const { toolbar, close } = useAiToolContext();
  const wasShown = useRef(false);
  useEffect(() => {
    if (shown) wasShown.current = true;
    else if (wasShown.current && toolbar === 'ai') {
      wasShown.current = false;
      close();
    }
  }, [shown, toolbar, close]);
}

export function AiToolbarWatcher() {
  useCloseAiWithToolbar();
  return null;
}

import { SideMenuExtension } from '@blocknote/core/extensions';
import {
  DragHandleMenu,
  RemoveBlockItem,
  SideMenu,
  SideMenuController,
  useBlockNoteEditor,
  useComponentsContext,
  useExtensionState,
} from '@blocknote/react';
import { useTranslation } from 'react-i18next';
import { useCopyLink } from '@/hooks/use-copy-link';
import { useAiToolContext } from './ai/ai-context';
import { selectBlockAndOpenAI } from './ai/ai-selection';
import type { AiEditor } from './ai/types';
import { useDictationContext } from './speech/dictation-context';

interface InlineLike {
  type?: string;
  text?: string;
  styles?: Record<string, unknown>;
}

interface BlockLike {
  id: string;
  type: string;
  props?: Record<string, unknown>;
  content?: unknown;
}

/** The copy of a block: its id with "-copy", its type, and its inline items as plain text runs. */
export function duplicateBlock(block: BlockLike) {
  const content = Array.isArray(block.content)
    ? (block.content as InlineLike[]).map(({ type, text, styles }) => ({ type, text, styles }))
    : [];
  return { id: `${block.id}-copy`, type: block.type, content };
}

function BlockMenuItems() {
  const { t } = useTranslation('global');
  const components = useComponentsContext()!;
  const editor = useBlockNoteEditor();
  const block = useExtensionState(SideMenuExtension, { editor, selector: (state) => state?.block }) as BlockLike | undefined;
  const { copyLink } = useCopyLink();
  const { setToolbar } = useAiToolContext();
  const dictation = useDictationContext();
  if (!block) return null;
  const first = Array.isArray(block.content) ? (block.content[0] as InlineLike | undefined) : undefined;
  return (
    <>
      <components.Generic.Menu.Item
        className="bn-menu-item"
        icon={<span aria-hidden>🧠</span>}
        onClick={() => {
          editor.focus();
          selectBlockAndOpenAI(editor as unknown as AiEditor, block.id, setToolbar, true);
        }}
      >
        {t('editor.ask_ai', 'Ask AI')}
      </components.Generic.Menu.Item>
      {dictation && (
        <components.Generic.Menu.Item
          className="bn-menu-item"
          icon={<span aria-hidden>🎤</span>}
          onClick={() => {
            // The first segment goes at this block, as it would at the cursor.
            editor.setTextCursorPosition(block.id, 'end');
            dictation.startDictation();
          }}
        >
          {t('docs.voice_to_text', 'Voice to Text')}
        </components.Generic.Menu.Item>
      )}
      <components.Generic.Menu.Item className="bn-menu-item" onClick={() => void copyLink(first?.text ?? '', 'text')}>
        {t('editor.copy')}
      </components.Generic.Menu.Item>
      <components.Generic.Menu.Item
        className="bn-menu-item"
        onClick={() => {
          try {
            editor.insertBlocks([duplicateBlock(block) as never], block.id, 'after');
          } catch (error) {
            console.error('Duplicating the block failed:', error);
          }
        }}
      >
        {t('editor.duplicate')}
      </components.Generic.Menu.Item>
      <RemoveBlockItem>{t('editor.delete')}</RemoveBlockItem>
    </>
  );
}

/** The block handle's menu: ask the AI about the block, dictate into it, copy its text, duplicate it, delete it. */
export function DragHandleMenuComponent() {
  return (
    <DragHandleMenu>
      <BlockMenuItems />
    </DragHandleMenu>
  );
}

export function EditorSideMenu() {
  return <SideMenuController sideMenu={(props) => <SideMenu {...props} dragHandleMenu={DragHandleMenuComponent} />} />;
}

import '@blocknote/mantine/style.css';
import '../editor.css';
import { SuggestionMenu } from '@blocknote/core/extensions';
import { BlockNoteView } from '@blocknote/mantine';
import {
  BasicTextStyleButton,
  FormattingToolbar,
  FormattingToolbarController,
  SuggestionMenuController,
  useCreateBlockNote,
} from '@blocknote/react';
import { forwardRef, useEffect, useImperativeHandle, useRef, type KeyboardEvent } from 'react';
import { useTeamCurrent } from '@/hooks/teams';
import type { MessageBlock } from '@/hooks/chats/block-text';
import type { SpeechEditor } from '@/hooks/speech';
import { useMentionMenus } from '../mention/use-mention-menus';
import { editorSchema } from '../schema';
import { THEME } from '../theme';
import type { ComposeEditorHandle, ComposeEditorProps } from './types';

const MENU_OPEN_DELAY_MS = 50;
const FOCUS_DELAY_MS = 100;

/** Whether the element takes typed text: a field or an editable area. */
const isWritingIn = (element: Element | null) =>
  element instanceof HTMLInputElement ||
  element instanceof HTMLTextAreaElement ||
  (element instanceof HTMLElement && element.isContentEditable);
const EMPTY: MessageBlock[] = [{ type: 'paragraph' }];

function ComposeToolbar() {
  return (
    <FormattingToolbar>
      <BasicTextStyleButton basicTextStyle="bold" key="bold" />
      <BasicTextStyleButton basicTextStyle="italic" key="italic" />
      <BasicTextStyleButton basicTextStyle="underline" key="underline" />
      <BasicTextStyleButton basicTextStyle="strike" key="strike" />
    </FormattingToolbar>
  );
}

/**
 * The compose box's editor: the documents' schema and mention menus without collaboration or
 * block menus. Enter hands the blocks to `onSubmit` unless a mention menu is choosing.
 */
const ComposeEditor = forwardRef<ComposeEditorHandle, ComposeEditorProps>(function ComposeEditor(
  { spaceId, placeholder, onSubmit, onPastePictures },
  ref,
) {
  // The latest handlers, without making a new editor each render.
  const pasteRef = useRef(onPastePictures);
  const submitRef = useRef(onSubmit);
  useEffect(() => {
    pasteRef.current = onPastePictures;
    submitRef.current = onSubmit;
  }, [onPastePictures, onSubmit]);

  const editor = useCreateBlockNote(
    {
      schema: editorSchema,
      placeholders: { emptyDocument: placeholder, default: placeholder },
      // A pasted picture becomes a file message rather than an image block with nowhere to go.
      pasteHandler: ({ event, defaultPasteHandler }) => {
        const pictures = Array.from(event.clipboardData?.files ?? []).filter((file) => file.type.startsWith('image/'));
        if (pictures.length === 0 || !pasteRef.current) return defaultPasteHandler();
        event.preventDefault();
        pasteRef.current(pictures);
        return true;
      },
    },
    [placeholder],
  );

  const { team } = useTeamCurrent();
  const menus = useMentionMenus(editor, spaceId, !!team?.brainMention);

  useEffect(() => {
    const timer = setTimeout(() => {
      // A chat opened beside other writing (a task's description, say) leaves the caret there.
      if (!isWritingIn(document.activeElement)) editor.focus();
    }, FOCUS_DELAY_MS);
    return () => clearTimeout(timer);
  }, [editor]);

  useImperativeHandle(
    ref,
    () => ({
      focus: () => editor.focus(),
      getBlocks: () => editor.document as MessageBlock[],
      setBlocks: (blocks) => {
        editor.replaceBlocks(editor.document, (blocks.length ? blocks : EMPTY) as never);
        const last = editor.document[editor.document.length - 1];
        if (last) editor.setTextCursorPosition(last, 'end');
        editor.focus();
      },
      clear: () => {
        editor.replaceBlocks(editor.document, EMPTY as never);
      },
      insertText: (text) => {
        editor.focus();
        editor.insertInlineContent(text);
      },
      openMentionMenu: () => {
        editor.focus();
        // As if "@" were typed: the character goes in and the people menu opens on it.
        setTimeout(
          () => editor.getExtension(SuggestionMenu)?.openSuggestionMenu('@', { deleteTriggerCharacter: true }),
          MENU_OPEN_DELAY_MS,
        );
      },
      dictationTarget: () => ({
        editor: editor as unknown as SpeechEditor,
        firstReferenceId: () => editor.document[editor.document.length - 1]?.id,
        focus: () => editor.focus(),
      }),
    }),
    [editor],
  );

  // Runs before the editor's own keys and the menus', so Enter can send instead of splitting.
  const onKeyDownCapture = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key !== 'Enter' || event.shiftKey || event.nativeEvent.isComposing) return;
    if (!editor.domElement?.contains(event.target as Node)) return;
    if (editor.getExtension(SuggestionMenu)?.shown()) return;
    event.preventDefault();
    event.stopPropagation();
    submitRef.current(editor.document as MessageBlock[]);
  };

  return (
    <div className="bl-compose-editor notranslate" translate="no" data-testid="chat-input" onKeyDownCapture={onKeyDownCapture}>
      <BlockNoteView editor={editor} theme={THEME} sideMenu={false} slashMenu={false} formattingToolbar={false}>
        <FormattingToolbarController formattingToolbar={ComposeToolbar} />
        <SuggestionMenuController triggerCharacter="@" getItems={menus.people} />
        <SuggestionMenuController triggerCharacter="#" getItems={menus.content} />
      </BlockNoteView>
    </div>
  );
});

export default ComposeEditor;

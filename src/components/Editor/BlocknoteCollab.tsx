import '@blocknote/mantine/style.css';
import './editor.css';
import { withCollaboration } from '@blocknote/core/yjs';
import { BlockNoteView } from '@blocknote/mantine';
import { FormattingToolbarController, SuggestionMenuController, useCreateBlockNote } from '@blocknote/react';
import { forwardRef, useCallback, useEffect, useImperativeHandle, useMemo, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { useTranslation } from 'react-i18next';
import type { WebsocketProvider } from 'y-websocket';
import * as Y from 'yjs';
import { DOCUMENT_FRAGMENT, awarenessName, userColor } from '@/hooks/docs/collaboration';
import { useYjsProvider } from '@/hooks/docs/use-yjs-provider';
import { useEditorUpload } from '@/hooks/files/use-editor-upload';
import type { User } from '@/js/types';
import { useTeamCurrent } from '@/hooks/teams';
import { useParams } from '@/hooks/use-params-wrapper';
import { useEditorDictation, type SpeechEditor } from '@/hooks/speech';
import { SpeechRecordingOverlay } from '@/components/Speech/SpeechRecordingOverlay';
import { AiToolContext, type AiToolContextValue } from './ai/ai-context';
import { selectAndOpenAI, spaceOpensAI } from './ai/ai-selection';
import { filteredSlashItems, slashMenuItems } from './ai/slash-menu';
import { AiToolbarWatcher, CustomFormattingToolbarContent } from './ai/toolbar';
import type { AiEditor, ToolbarMode } from './ai/types';
import { useAiTool } from './ai/use-ai-tool';
import './ai/ai-tool.css';
import { contentReporter } from './content-report';
import { EditorSkeleton } from './EditorSkeleton';
import { useMentionMenus } from './mention/use-mention-menus';
import { MobileToolbarBar, useFocusWithin, useNarrowScreen } from './mobile-toolbar';
import { EditorSideMenu } from './side-menu';
import { DictationContext, type DictationContextValue } from './speech/dictation-context';
import { editorSchema } from './schema';
import { THEME } from './theme';
import type { BlocknoteCollabProps, BlocknoteHandle } from './types';

const PLACEHOLDER_MOBILE = "Type '@' for people, '#' for tasks...";
const PLACEHOLDER_DESKTOP = "Write, press 'space' for AI, '/' for commands, '@' for people, '#' for tasks/docs...";

/** The whole shared document as one Yjs update, in standard base64. */
export function encodeDocState(doc: Y.Doc): string {
  const bytes = Y.encodeStateAsUpdate(doc);
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary);
}

type Upload = (file: File) => Promise<string>;

/** An upload function that keeps its identity and always hands the file to the latest one. */
function forwardingUpload(initial: Upload) {
  let current = initial;
  return {
    call: (file: File) => current(file),
    follow: (next: Upload) => {
      current = next;
    },
  };
}

interface LiveEditorProps extends BlocknoteCollabProps {
  provider: WebsocketProvider;
  doc: Y.Doc;
  user: User;
}

const LiveEditor = forwardRef<BlocknoteHandle, LiveEditorProps>(function LiveEditor(
  { id, spaceId, provider, doc, user, isMobile, updateContent, title },
  ref,
) {
  const { t } = useTranslation('global');
  const route = useParams();
  // The kit keeps the options it was created with, so it gets one upload function that always
  // calls the current one: making a new editor when the team or space becomes known would throw
  // away whatever was typed into the old one meanwhile.
  const currentUpload = useEditorUpload(id, spaceId ?? route.project);
  const [upload] = useState(() => forwardingUpload(currentUpload));
  useEffect(() => upload.follow(currentUpload), [upload, currentUpload]);
  const uploadFile = upload.call;

  const editor = useCreateBlockNote(
    withCollaboration({
      schema: editorSchema,
      uploadFile,
      placeholders: { emptyDocument: isMobile ? PLACEHOLDER_MOBILE : PLACEHOLDER_DESKTOP },
      collaboration: {
        provider,
        fragment: doc.getXmlFragment(DOCUMENT_FRAGMENT),
        user: { name: awarenessName(user), color: userColor(user.id) },
        showCursorLabels: 'always',
      },
    }),
    [provider, doc, user.id, uploadFile],
  );

  const aiEditor = editor as unknown as AiEditor;
  const [toolbar, setToolbar] = useState<ToolbarMode>('basic');
  const aiTool = useAiTool({ editor: aiEditor, setToolbar, title });

  // Dictation writes each finished segment as its own paragraph, the first at the cursor's block.
  const dictationTarget = useCallback(
    () => ({
      editor: editor as unknown as SpeechEditor,
      firstReferenceId: () => editor.getTextCursorPosition().block?.id,
      focus: () => editor.focus(),
    }),
    [editor],
  );
  const dictation = useEditorDictation(dictationTarget);
  const { start: startDictation } = dictation;
  const dictationBusy = dictation.state.isRecording || dictation.state.isProcessing;
  const dictationMenus: DictationContextValue = useMemo(
    () => ({ startDictation, busy: dictationBusy }),
    [startDictation, dictationBusy],
  );

  const { team } = useTeamCurrent();
  const menus = useMentionMenus(editor, spaceId ?? route.project, !!team?.brainMention);

  useImperativeHandle(
    ref,
    () => ({
      focus: () => editor.focus(),
      focusLastBlock: () => {
        const last = editor.document[editor.document.length - 1];
        if (last) editor.setTextCursorPosition(last, 'end');
        editor.focus();
      },
    }),
    [editor],
  );

  // Every change, local or remote, reaches the shared document first; the caller then gets its
  // whole state. Encoding the whole state costs, so only callers that ask pay for it, and at most
  // once per idle moment.
  const updateRef = useRef(updateContent);
  useEffect(() => {
    updateRef.current = updateContent;
  }, [updateContent]);
  const containerRef = useRef<HTMLDivElement>(null);
  // Phones get the formatting bar at the bottom while writing, instead of one over the selection.
  const narrow = useNarrowScreen();
  const mobileBar = !!isMobile || narrow;
  const focused = useFocusWithin(containerRef);
  const ai: AiToolContextValue = useMemo(
    () => ({ ...aiTool, toolbar, setToolbar, isMobile: mobileBar }),
    [aiTool, toolbar, mobileBar],
  );

  // On phones the tool lives in the bottom bar, which goes when the editor loses focus.
  const closeAi = aiTool.close;
  useEffect(() => {
    if (mobileBar && !focused && toolbar === 'ai') closeAi();
  }, [mobileBar, focused, toolbar, closeAi]);

  // Space at the very start of a line opens the AI tool on a selected blank instead of typing it.
  useEffect(() => {
    const container = containerRef.current;
    if (!container || toolbar !== 'basic') return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (!(event.target as HTMLElement | null)?.closest('.ProseMirror') || !spaceOpensAI(event, aiEditor)) return;
      event.preventDefault();
      selectAndOpenAI(aiEditor, setToolbar);
    };
    container.addEventListener('keydown', onKeyDown, true);
    return () => container.removeEventListener('keydown', onKeyDown, true);
  }, [aiEditor, toolbar]);

  const wantsContent = !!updateContent;
  useEffect(() => {
    if (!wantsContent) return;
    const reporter = contentReporter(() => updateRef.current?.(encodeDocState(doc)));
    const container = containerRef.current;
    // Leaving the editor (to press a create or send button, say) must not race a pending report.
    container?.addEventListener('focusout', reporter.flush);
    doc.on('update', reporter.changed);
    return () => {
      doc.off('update', reporter.changed);
      container?.removeEventListener('focusout', reporter.flush);
      reporter.flush();
    };
  }, [doc, wantsContent]);

  return (
    <div ref={containerRef} id={`doc-${id}`} className="notranslate" translate="no">
      <AiToolContext.Provider value={ai}>
        <DictationContext.Provider value={dictationMenus}>
          <BlockNoteView editor={editor} theme={THEME} sideMenu={false} formattingToolbar={false} slashMenu={false}>
            {mobileBar ? (
              focused && <MobileToolbarBar />
            ) : (
              <FormattingToolbarController formattingToolbar={CustomFormattingToolbarContent} />
            )}
            {!mobileBar && <AiToolbarWatcher />}
            <EditorSideMenu />
            <SuggestionMenuController
              triggerCharacter="/"
              getItems={async (query) => filteredSlashItems(slashMenuItems(aiEditor, setToolbar, t, startDictation), query)}
            />
            <SuggestionMenuController triggerCharacter="@" getItems={menus.people} />
            <SuggestionMenuController triggerCharacter="#" getItems={menus.content} />
          </BlockNoteView>
        </DictationContext.Provider>
      </AiToolContext.Provider>
      {dictationBusy &&
        createPortal(
          <SpeechRecordingOverlay
            {...dictation.state}
            className="bl-speech-overlay--floating"
            showSegments={false}
            onStop={() => void dictation.stopRecording()}
            onCancel={dictation.cancelRecording}
          />,
          document.body,
        )}
    </div>
  );
});

/** The room will not take this session: waiting behind a skeleton would pretend otherwise. */
function RoomRefused() {
  const { t } = useTranslation('global');
  return (
    <div className="editor-refused" role="alert">
      <p>{t('editor.connection_refused')}</p>
      <button type="button" onClick={() => window.location.reload()}>
        {t('editor.reload')}
      </button>
    </div>
  );
}

/** The collaborative editor of one room; shows a skeleton until the room is connected and synced. */
const BlocknoteCollab = forwardRef<BlocknoteHandle, BlocknoteCollabProps>(function BlocknoteCollab(props, ref) {
  const { provider, doc, user, isConnected, isSynced, isRefused } = useYjsProvider(props.id);
  if (isRefused) return <RoomRefused />;
  if (!provider || !doc || !user || !isConnected || !isSynced) return <EditorSkeleton />;
  return <LiveEditor key={props.id} {...props} provider={provider} doc={doc} user={user} ref={ref} />;
});

export default BlocknoteCollab;

import { Suspense, useEffect, useRef, useState } from 'react';
import { useParams } from 'react-router-dom';
import { BlocknoteCollab, type BlocknoteHandle } from '@/components/Editor';
import { TEMP_ROOM } from '@/hooks/docs/collaboration';
import { useCurrentUser } from '@/hooks/users/use-current-user';
import { getStateSetting } from '@/js/types';

/**
 * The editor alone, for a host that embeds it: the whole shared document is kept, as base64,
 * in a hidden element the host reads.
 */
export function DocEditorPage() {
  const { docId } = useParams();
  const { user } = useCurrentUser();
  const editor = useRef<BlocknoteHandle>(null);
  const [state, setState] = useState('[]');

  useEffect(() => {
    if (!user) return;
    const dark = !!getStateSetting(user.settings, 'darkmode').active;
    document.documentElement.setAttribute('data-theme', dark ? 'dark' : 'light');
    localStorage.setItem('darkmode', dark ? 'true' : 'false');
  }, [user]);

  return (
    <div data-screen="doc-editor" style={{ minHeight: '100vh', display: 'flex', justifyContent: 'center' }}>
      <div
        className="doc-editor-column"
        style={{ width: '100%', maxWidth: 708, padding: '16px 12px', cursor: 'text' }}
        onClick={(event) => {
          if (!(event.target as HTMLElement).closest('.bn-container')) editor.current?.focusLastBlock();
        }}
      >
        <Suspense fallback={<p>Loading...</p>}>
          <BlocknoteCollab ref={editor} id={docId || TEMP_ROOM} isMobile isFullPage updateContent={setState} />
        </Suspense>
      </div>
      <div id="webview-data" hidden>
        {state}
      </div>
    </div>
  );
}

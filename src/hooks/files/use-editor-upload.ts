import { useCallback } from 'react';
import { useTeamCurrent } from '@/hooks/teams';
import { NO_SPACE_SEGMENT } from '@/hooks/use-params-wrapper';
import { readSessionUser } from '@/utils/apollo/session-cookies';
import { config } from '@/utils/startup/config';
import { runEditorUpload } from './editor-upload';
import { editorFilePath, newUploadCode } from './storage-path';
import { uploadToSignedUrl } from './transfer';
import { useUploadEntries } from './upload-entries';
import { useSignUpload } from './use-sign-upload';

/**
 * The editor's `uploadFile` for one room: stores the file under the room's path and resolves to
 * the block's address; progress and failures show in the upload widget like any other upload.
 */
export function useEditorUpload(room: string, spaceId: string | undefined): (file: File) => Promise<string> {
  const { team } = useTeamCurrent();
  const signUpload = useSignUpload();
  const report = useUploadEntries((state) => state.dispatch);
  const teamId = team?.id ?? readSessionUser()?.teamId;

  return useCallback(
    async (file: File) => {
      if (!teamId) throw new Error('Uploads need a team');
      const code = newUploadCode();
      const path = editorFilePath(teamId, spaceId || NO_SPACE_SEGMENT, room, code);
      return runEditorUpload({ signUpload, transfer: uploadToSignedUrl }, { file, code, path, cdn: config.cdn, report });
    },
    [teamId, spaceId, room, signUpload, report],
  );
}

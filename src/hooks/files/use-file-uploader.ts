import { useCallback, useMemo } from 'react';
import { useSpaceData } from '@/hooks/spaces';
import { useTeamCurrent } from '@/hooks/teams';
import { readSessionUser } from '@/utils/apollo/session-cookies';
import { generateFilePreview } from './file-preview';
import { uploadToSignedUrl, type ProgressListener } from './transfer';
import { useUploadEntries } from './upload-entries';
import { uploadIntoSpace, type PickedFile, type UploadOwner, type UploadSteps } from './upload-sequence';
import { useFileCreate } from './use-file-create';
import { useSignUpload } from './use-sign-upload';

/** The page's one multi-file input, owned by the upload widget; drop zones and stories feed it. */
export const UPLOAD_INPUT_ID = 'multiple-file-upload';

/** Hands files to the upload widget's input, as if picked, so that it uploads them. */
export function feedUploadInput(files: readonly File[]): boolean {
  const input = document.getElementById(UPLOAD_INPUT_ID) as HTMLInputElement | null;
  if (!input || files.length === 0) return false;
  const transfer = new DataTransfer();
  for (const file of files) transfer.items.add(file);
  // DataTransfer copies the File objects; the story mark must travel beside them.
  pendingStoryNames.clear();
  for (const file of files) if ((file as PickedFile).isStory) pendingStoryNames.add(file.name);
  input.files = transfer.files;
  input.dispatchEvent(new Event('change', { bubbles: true }));
  return true;
}

const pendingStoryNames = new Set<string>();

/** Whether a file that came through the input was handed in as a story. */
export function takeStoryMark(file: File): boolean {
  return pendingStoryNames.delete(file.name);
}

export function triggerFileUpload(): void {
  document.getElementById(UPLOAD_INPUT_ID)?.click();
}

/** The real steps of the upload sequence: preview, signed address, transfer, file record. */
export function useUploadSteps() {
  const { setFile } = useFileCreate();
  const signUpload = useSignUpload();
  const steps = useMemo<UploadSteps>(
    () => ({ preview: generateFilePreview, signUpload, transfer: uploadToSignedUrl, createRecord: setFile }),
    [signUpload, setFile],
  );
  return { steps, signUpload };
}

/**
 * Uploads with records: `uploadFileToGcs` moves one file's bytes to a signed address;
 * `uploadFiles` runs the whole sequence for each picked file at once, with the files screen's
 * storage path, reporting to the upload widget.
 */
export function useFileUploader() {
  const { team } = useTeamCurrent();
  const { personalSpace } = useSpaceData();
  const { steps, signUpload } = useUploadSteps();
  const dispatch = useUploadEntries((state) => state.dispatch);
  const teamId = team?.id ?? readSessionUser()?.teamId;

  const uploadFileToGcs = useCallback(
    async (file: File, _thumbnail: Blob | null, route: string, onProgress?: ProgressListener) => {
      const type = file.type || 'application/octet-stream';
      await uploadToSignedUrl(await signUpload(route, type), file, type, onProgress);
    },
    [signUpload],
  );

  const uploadFiles = useCallback(
    (files: readonly PickedFile[], owner: { spaceId?: string | null; folderId?: string | null }) => {
      const spaceId = owner.spaceId ?? personalSpace?.id;
      if (!teamId || !spaceId) {
        console.warn('Uploads need a team and a space');
        return Promise.resolve([]);
      }
      const recordOwner: UploadOwner = { project: spaceId, folder: owner.folderId ?? null };
      return uploadIntoSpace(steps, files, { teamId, spaceId, owner: recordOwner, report: dispatch });
    },
    [dispatch, personalSpace, steps, teamId],
  );

  return { uploadFileToGcs, triggerFileUpload, uploadFiles };
}

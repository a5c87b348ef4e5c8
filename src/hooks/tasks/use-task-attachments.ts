import { useCallback, useState } from 'react';
import type { File as FileRecord, Task } from '@/js/types';
import { useTeamCurrent } from '@/hooks/teams';
import { uploadIntoSpace, useUploadEntries, useUploadSteps, type PickedFile } from '@/hooks/files';
import { useFileDelete } from '@/hooks/files/use-file-delete';
import { readSessionUser } from '@/utils/apollo/session-cookies';

/**
 * A task's attachments: uploads through signed storage, each filed as a record of the task, then
 * the task's list sent once every upload of the drop has finished. One failure keeps the whole
 * drop out of the list, as the task is left as the user last saw it.
 */
export function useTaskAttachments(
  task: Pick<Task, 'id' | 'files' | 'project'> | null | undefined,
  update: (change: Partial<Task>) => unknown,
) {
  const { team } = useTeamCurrent();
  const { steps } = useUploadSteps();
  const { deleteFiles } = useFileDelete();
  const report = useUploadEntries((state) => state.dispatch);
  const [uploading, setUploading] = useState(0);
  const teamId = team?.id ?? readSessionUser()?.teamId;

  const upload = useCallback(
    async (files: readonly PickedFile[]) => {
      const spaceId = task?.project?.id;
      if (!task || !teamId || !spaceId || files.length === 0) return;
      setUploading((count) => count + files.length);
      try {
        const created = await uploadIntoSpace(steps, files, {
          teamId,
          spaceId,
          owner: { project: spaceId, task: task.id },
          report,
        });
        if (created.some((record) => !record)) {
          console.warn('An upload of the drop failed; the task keeps its list');
          return;
        }
        await update({ files: [...(task.files ?? []), ...(created as FileRecord[])] });
      } finally {
        setUploading((count) => count - files.length);
      }
    },
    [task, teamId, steps, report, update],
  );

  const remove = useCallback(
    async (file: FileRecord) => {
      if (!task) return;
      await deleteFiles([file]);
      await update({ files: (task.files ?? []).filter((entry) => entry?.id !== file.id) });
    },
    [task, deleteFiles, update],
  );

  return { upload, remove, uploading: uploading > 0 };
}

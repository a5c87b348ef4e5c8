import { useSubscription } from '@apollo/client/react';
import { SUB_FILE, SUB_FOLDER } from '@/js/queries';
import type { File as FileRecord, FolderType } from '@/js/types';
import { useTeamCurrent } from '@/hooks/teams';
import { updateFileCache, updateFolderCache } from '@/utils/cache-utils';
import { readSessionUser } from '@/utils/apollo/session-cookies';

/** Other people's new, changed and deleted files and folders, filed into the cached lists. */
export function useLiveFiles(): void {
  const { team } = useTeamCurrent();
  const teamId = team?.id ?? readSessionUser()?.teamId;
  useSubscription<{ subFile: FileRecord | null }>(SUB_FILE, {
    skip: !teamId,
    variables: { team: teamId ?? '' },
    onData: ({ client, data }) => updateFileCache(client.cache, data.data?.subFile as never),
  });
  useSubscription<{ subFolder: FolderType | null }>(SUB_FOLDER, {
    skip: !teamId,
    variables: { team: teamId ?? '' },
    onData: ({ client, data }) => updateFolderCache(client.cache, data.data?.subFolder as never),
  });
}

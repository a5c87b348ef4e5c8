import type { ApolloClient } from '@apollo/client';
import { SET_MESSAGE, SIGNED_UPLOAD_URL_QUERY, SET_FILE } from '@/js/queries';
import { mapChatType, type ChatKind, type File as FileRecord } from '@/js/types';
import {
  generateFilePreview,
  newUploadCode,
  runUpload,
  uploadToSignedUrl,
  type PickedFile,
  type UploadEvent,
} from '@/hooks/files';

const CHAT_FOLDERS: Record<string, string> = {
  privat: 'privates',
  project: 'projects',
  task: 'tasks',
  meetingroom: 'meetingrooms',
};

/** A chat attachment's storage path: `<team>/<privates|projects|tasks|meetingrooms>/<chat>/<code>`. */
export function chatFilePath(teamId: string, argument: string, chatId: string, code: string): string {
  return `${teamId}/${CHAT_FOLDERS[argument] ?? 'projects'}/${chatId}/${code}`;
}

/**
 * Uploads a story into a chat and posts it there as a file message. Rejects with the service's
 * own words when a step is refused, so that the recorder can say what went wrong.
 */
export async function postStoryToChat(
  client: ApolloClient,
  teamId: string,
  chat: { id: string; type: string },
  file: PickedFile,
  report: (event: UploadEvent) => void,
): Promise<void> {
  const argument = mapChatType(chat.type as ChatKind) ?? 'project';
  const code = newUploadCode();
  let failure: unknown = null;
  const record = await runUpload(
    {
      preview: generateFilePreview,
      signUpload: async (path, type) => {
        const { data } = await client.query<{ signedUploadURL: { original?: string | null } | null }>({
          query: SIGNED_UPLOAD_URL_QUERY,
          variables: { filename: path, filetype: type },
          fetchPolicy: 'no-cache',
        });
        if (!data?.signedUploadURL?.original) throw new Error('No upload address was given');
        return data.signedUploadURL.original;
      },
      transfer: uploadToSignedUrl,
      createRecord: async (variables) => {
        try {
          const { data } = await client.mutate<{ setFile: FileRecord | null }>({ mutation: SET_FILE, variables });
          return data?.setFile ?? null;
        } catch (error) {
          failure = error;
          return null;
        }
      },
    },
    {
      file,
      code,
      path: chatFilePath(teamId, argument, chat.id, code),
      owner: argument === 'privat' ? { privat: chat.id } : argument === 'task' ? { task: chat.id } : {},
      report,
    },
  );
  if (!record) throw failure instanceof Error ? failure : new Error('The story could not be uploaded');
  await client.mutate({
    mutation: SET_MESSAGE,
    variables: { body: '📹 Shared a Story', type: 'file', file: record.id, [argument]: chat.id },
  });
}

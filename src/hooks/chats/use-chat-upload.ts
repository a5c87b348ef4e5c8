import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { useMutation } from '@apollo/client/react';
import { SET_MESSAGE } from '@/js/queries';
import { mapChatType, type ChatItemType, type Message } from '@/js/types';
import { chatFilePath, newUploadCode, runUpload, useUploadSteps, type PickedFile, type UploadSteps } from '@/hooks/files';
import { generateCuid } from '@/hooks/spaces/generate-cuid';
import { useTeamCurrent } from '@/hooks/teams';
import { useCurrentUser } from '@/hooks/users';
import { useChatStore } from '@/components/stores';
import { readSessionUser } from '@/utils/apollo/session-cookies';
import { updateMessageCache } from '@/utils/cache-utils';
import { dispatchToast } from '@/tessera/utils/dispatch-toast';
import { previewMessage, SHARED_FILE, SHARED_STORY, withProgress } from './upload-previews';

/**
 * Sends files into a chat, one after another: each shows at once as a preview message with
 * its progress, is uploaded and recorded as a file of the chat, then sent as a file message
 * of the same id, which takes the preview's place.
 */
export function useChatUpload(chat: Pick<ChatItemType, 'id' | 'type'>) {
  const { t } = useTranslation('global');
  const { userId } = useCurrentUser();
  const { team } = useTeamCurrent();
  const { steps } = useUploadSteps();
  const setPreviewMessages = useChatStore((state) => state.setPreviewMessages);
  const [mutate] = useMutation<{ setMessage: Message }>(SET_MESSAGE);

  const onUploadImage = useCallback(
    async (files: readonly PickedFile[]) => {
      const argument = mapChatType(chat.type);
      const teamId = team?.id ?? readSessionUser()?.teamId;
      if (argument === 'ai' || !teamId || !userId) return;
      const failed = (name: string) =>
        dispatchToast({ variant: 'error', title: t('chats.upload_failed', '{{name}} could not be sent', { name }) });
      for (const file of files) {
        const id = generateCuid();
        const code = newUploadCode();
        const story = !!file.isStory;
        setPreviewMessages((previews) => [
          ...previews,
          previewMessage({ id, code, file, story, preview: null, chat: { argument, id: chat.id }, authorId: userId }),
        ]);
        // The thumbnail joins the preview as soon as it is made, before the bytes travel.
        const withThumbnail: UploadSteps = {
          ...steps,
          preview: async (picked) => {
            const made = await steps.preview(picked);
            setPreviewMessages((previews) =>
              previews.map((m) => (m.id === id && m.file ? { ...m, file: { ...m.file, base64: made.base64 } } : m)),
            );
            return made;
          },
        };
        const record = await runUpload(withThumbnail, {
          file,
          code,
          path: chatFilePath(teamId, argument, chat.id, code),
          // Meeting-room files belong to the team; the other chats own theirs.
          owner: argument === 'meetingroom' ? {} : { [argument]: chat.id },
          report: (event) => {
            if (event.kind === 'progress') setPreviewMessages((previews) => withProgress(previews, id, event.percent));
          },
        });
        // A failed upload keeps its preview where it stopped, and says so.
        if (!record) {
          failed(file.name);
          continue;
        }
        try {
          await mutate({
            variables: { id, body: story ? SHARED_STORY : SHARED_FILE, type: 'file', file: record.id, [argument]: chat.id },
            update: (cache, { data }) => updateMessageCache(cache, data?.setMessage as never, { [argument]: chat.id }),
          });
          setPreviewMessages((previews) => previews.filter((m) => m.id !== id));
        } catch (error) {
          console.warn(`Sending ${file.name} failed:`, error);
          failed(file.name);
        }
      }
    },
    [chat.id, chat.type, mutate, setPreviewMessages, steps, t, team?.id, userId],
  );
  return { onUploadImage };
}

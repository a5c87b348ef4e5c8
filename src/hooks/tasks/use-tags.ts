import { useCallback, useMemo } from 'react';
import { useTranslation } from 'react-i18next';
import type { ApolloCache } from '@apollo/client';
import { useApolloClient, useMutation, useQuery } from '@apollo/client/react';
import { DEL_TAG, EDI_TAG, GET_TAGS, SET_TAG } from '@/js/queries';
import type { Tag } from '@/js/types';
import { useDialog } from '@/tessera';
import { findItemInCache, removeTagFromCache, updateTagCache } from '@/utils/cache-utils';
import { settleMutation } from '@/utils/apollo/settle-mutation';
import { optimisticResponses } from '@/utils/optimistic';
import { newTagColor } from './tag-colors';

interface TagsData {
  getTags: Tag[] | null;
}

const tagVariables = (spaceId: string | null | undefined) => (spaceId ? { project: spaceId } : {});

/** A space's tags and lists (tags marked as sprint); every space's without one. */
export function useTagData(spaceId: string | null | undefined) {
  const { data } = useQuery<TagsData>(GET_TAGS, { variables: tagVariables(spaceId) });
  return useMemo(() => {
    const allTags = (data?.getTags ?? []).filter(Boolean);
    return { allTags, lists: allTags.filter((tag) => tag.isSprint), spaceTags: allTags.filter((tag) => !tag.isSprint) };
  }, [data]);
}

/** Adds a tag to the space's cached list, storing a one-entry list when none is cached. */
export function appendTagToCache(cache: ApolloCache, spaceId: string, tag: Tag): void {
  const variables = tagVariables(spaceId);
  const cached = cache.readQuery<TagsData>({ query: GET_TAGS, variables });
  const list = cached?.getTags ?? [];
  if (list.some((entry) => entry?.id === tag.id)) {
    updateTagCache(cache, { ...tag });
    return;
  }
  cache.writeQuery<TagsData>({ query: GET_TAGS, variables, data: { getTags: [...list, { ...tag, __typename: 'Tag' }] } });
}

export function useTagCreate(spaceId: string | null | undefined) {
  const { t } = useTranslation('global');
  const { openDialog } = useDialog();
  const [mutate] = useMutation<{ setTag: Tag | null }>(SET_TAG);

  const setTag = useCallback(
    async (name: string, isSprint: boolean) => {
      if (!spaceId || !name.trim()) return null;
      const variables = { name: name.trim(), project: spaceId, isSprint, color: newTagColor(isSprint) };
      const data = await settleMutation(
        mutate({
          variables,
          optimisticResponse: optimisticResponses.setTag(variables),
          update: (cache, { data: answer }) => answer?.setTag && appendTagToCache(cache, spaceId, answer.setTag),
        }),
        'Creating the tag failed:',
      );
      return data?.setTag ?? null;
    },
    [mutate, spaceId],
  );

  /** Asks for a name, then creates the tag or list; `done` receives the id the service gave it. */
  const handleNewTag = useCallback(
    (isList: boolean, done?: (id: string) => void) => {
      const kind = isList ? t('task_actions.list', 'List') : t('task_actions.tag', 'Tag');
      openDialog({
        variant: 'creation',
        title: `${t('task_actions.create', 'Create')} ${kind}`,
        description: t('task_actions.type_name', 'Type a name'),
        primaryButton: {
          text: t('task_actions.create', 'Create'),
          onClick: (name) => {
            void setTag(name, isList).then((tag) => tag && done?.(tag.id));
          },
        },
        secondaryButton: { text: t('general.discard', 'Discard') },
      });
    },
    [openDialog, setTag, t],
  );
  return { handleNewTag, setTag };
}

export function useTagUpdate() {
  const client = useApolloClient();
  const [mutate] = useMutation<{ ediTag: Tag | null }>(EDI_TAG);
  const ediTag = useCallback(
    (variables: { id: string; name?: string; color?: string; isSprint?: boolean }) => {
      const cached = findItemInCache(client.cache, variables.id, 'Tag') as Tag | undefined;
      return settleMutation(
        mutate({
          variables,
          optimisticResponse: cached ? optimisticResponses.ediTag(variables, cached) : undefined,
          update: (cache, { data }) => data?.ediTag && updateTagCache(cache, { ...data.ediTag }),
        }),
        'Changing the tag failed:',
      );
    },
    [mutate, client],
  );
  return { ediTag };
}

export function useTagDelete() {
  const { t } = useTranslation('global');
  const { openDialog } = useDialog();
  const [mutate] = useMutation<{ delTag: Tag | null }>(DEL_TAG);
  const delTag = useCallback(
    (id: string) =>
      settleMutation(
        mutate({
          variables: { id },
          optimisticResponse: optimisticResponses.delTag(id),
          update: (cache, { data }) => removeTagFromCache(cache, data?.delTag?.id ?? id),
        }),
        'Deleting the tag failed:',
      ),
    [mutate],
  );
  const handleDeleteTag = useCallback(
    (tag: Tag) => {
      const kind = tag.isSprint ? t('task_actions.list', 'List') : t('task_actions.tag', 'Tag');
      openDialog({
        title: `${t('general.delete', 'Delete')} ${kind} ${tag.name ?? ''}`.trim(),
        primaryButton: { text: t('general.delete', 'Delete'), variant: 'danger', onClick: () => void delTag(tag.id) },
        secondaryButton: { text: t('general.discard', 'Discard') },
      });
    },
    [openDialog, delTag, t],
  );
  return { handleDeleteTag, delTag };
}

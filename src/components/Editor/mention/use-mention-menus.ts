import { useCallback } from 'react';
import type { DefaultReactSuggestionItem } from '@blocknote/react';
import { useApolloClient } from '@apollo/client/react';
import type { DocumentNode } from 'graphql';
import { GET_FILES, GET_PROJECTS, GET_TASKS, GET_TASKS_CHAT, GET_USERS, GET_WALLS } from '@/js/queries';
import type { File as FileRecord, Project, Task, User, WallType } from '@/js/types';
import type { EditorSchema } from '../schema';
import {
  createMentionItems,
  filterAndLimitMentionItems,
  getMentionMenuItems,
  insertMention,
  type MentionItem,
} from './mention-items';

type Editor = import('@blocknote/core').BlockNoteEditor<
  EditorSchema['blockSchema'],
  EditorSchema['inlineContentSchema'],
  EditorSchema['styleSchema']
>;

const CURSOR_DELAY_MS = 10;

const uniqueById = <T extends { id: string }>(records: readonly T[]) => [...new Map(records.map((r) => [r.id, r])).values()];

/** The "@" and "#" menus of an editor: people of the space, and its tasks, spaces, docs and files. */
export function useMentionMenus(editor: Editor, spaceId: string | undefined, brainMention: boolean) {
  const client = useApolloClient();

  const list = useCallback(
    async <T>(query: DocumentNode, field: string, variables?: Record<string, unknown>): Promise<T[]> => {
      try {
        const { data } = await client.query<Record<string, T[] | null>>({ query, variables, fetchPolicy: 'cache-first' });
        return data?.[field] ?? [];
      } catch (error) {
        console.warn(`Mention menu: ${field} failed`, error);
        return [];
      }
    },
    [client],
  );

  const choose = useCallback(
    (item: MentionItem) => {
      const block = editor.getTextCursorPosition().block;
      const content = Array.isArray(block.content) ? block.content : [];
      editor.updateBlock(block, { content: insertMention(content as never[], item) as never });
      setTimeout(() => {
        editor.setTextCursorPosition(block.id, 'end');
        editor.focus();
      }, CURSOR_DELAY_MS);
    },
    [editor],
  );

  const toMenu = useCallback(
    (items: MentionItem[]): DefaultReactSuggestionItem[] =>
      items.map((item) => ({ title: item.title, subtext: item.subtext, group: item.group, onItemClick: () => choose(item) })),
    [choose],
  );

  const people = useCallback(
    async (query: string) => {
      const users = await list<User>(GET_USERS, 'getUsers', { project: spaceId });
      return toMenu(filterAndLimitMentionItems(getMentionMenuItems(createMentionItems(users), 'user', brainMention), query));
    },
    [list, toMenu, spaceId, brainMention],
  );

  const content = useCallback(
    async (query: string) => {
      // Tasks nobody has written about yet have no chat; the space's own tasks bring them in.
      const [chatTasks, spaceTasks, spaces, docs, files] = await Promise.all([
        list<Task>(GET_TASKS_CHAT, 'getTasksNew'),
        spaceId ? list<Task>(GET_TASKS, 'getTasksNew', { project: spaceId }) : Promise.resolve([]),
        list<Project>(GET_PROJECTS, 'getProjects'),
        list<WallType>(GET_WALLS, 'getWalls', { project: spaceId }),
        list<FileRecord>(GET_FILES, 'getFiles', { project: spaceId }),
      ]);
      const items = createMentionItems([], uniqueById([...chatTasks, ...spaceTasks]), spaces, docs, files);
      return toMenu(filterAndLimitMentionItems(getMentionMenuItems(items, 'content'), query));
    },
    [list, toMenu, spaceId],
  );

  return { people, content };
}

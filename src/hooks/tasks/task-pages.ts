import type { ApolloCache } from '@apollo/client';
import { entryHasId, modifyRootList, storeRecord, type InputRecord } from '@/utils/cache-utils/common';

function canonical(value: unknown): string {
  if (Array.isArray(value)) return `[${value.map(canonical).join(',')}]`;
  if (value && typeof value === 'object') {
    const entries = Object.entries(value as Record<string, unknown>)
      .filter(([, entry]) => entry !== undefined)
      .sort(([a], [b]) => a.localeCompare(b));
    return `{${entries.map(([key, entry]) => `${JSON.stringify(key)}:${canonical(entry)}`).join(',')}}`;
  }
  return JSON.stringify(value);
}

const KEY_ARGS = ['project', 'stateProject', 'assignees', 'duedate'];

/**
 * Appends a page of tasks to the one stored list of a column's arguments, writing only the
 * new records: the list's earlier pages are neither read back nor written again.
 */
export function appendTasksPage(cache: ApolloCache, variables: Record<string, unknown>, page: readonly InputRecord[]): void {
  const wanted = canonical(Object.fromEntries(KEY_ARGS.filter((key) => key in variables).map((key) => [key, variables[key]])));
  modifyRootList(cache, 'getTasksNew', (list, details, args) => {
    if (canonical(args) !== wanted) return list;
    const entries = list as unknown[];
    const added: unknown[] = [];
    for (const task of page) {
      const id = String(task.id);
      if (entries.some((entry) => entryHasId(entry, id, details)) || added.some((entry) => entryHasId(entry, id, details)))
        continue;
      const reference = storeRecord({ ...task, __typename: 'Task' }, details);
      if (reference) added.push(reference);
    }
    return added.length ? [...entries, ...added] : list;
  });
}

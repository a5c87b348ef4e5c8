/** A loaded task as far as the subtask count needs it. */
export interface TaskWithParent {
  parentTask?: { id: string } | null;
}

export type SubtaskCounts = Record<string, number>;

export function countSubtasksByParent(tasks: readonly TaskWithParent[]): SubtaskCounts {
  const counts: SubtaskCounts = {};
  for (const task of tasks) {
    const parentId = task.parentTask?.id;
    if (parentId) counts[parentId] = (counts[parentId] ?? 0) + 1;
  }
  return counts;
}

export function sumSubtaskCounts(partials: Iterable<SubtaskCounts>): SubtaskCounts {
  const total: SubtaskCounts = {};
  for (const partial of partials) {
    for (const [parentId, count] of Object.entries(partial)) total[parentId] = (total[parentId] ?? 0) + count;
  }
  return total;
}

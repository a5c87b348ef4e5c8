import { useCallback, useMemo, useState } from 'react';
import { useApolloClient, useQuery } from '@apollo/client/react';
import { updateTaskCache } from '@/utils/cache-utils';
import { GET_TASK } from '@/js/queries';
import type { Project, StateType, Tag, Task, TrackingTime, User } from '@/js/types';
import { useDashboardStore } from '@/components/stores';
import { useSpaceData } from '@/hooks/spaces';
import { useSpaceStates } from '@/hooks/states';
import { useCurrentUser } from '@/hooks/users';
import { useParams } from '@/hooks/use-params-wrapper';
import type { TaskVariables } from './task-draft';
import { useTaskUpdate } from './use-task-mutations';
import { useAddTimeEntry, useRemoveTimeEntry } from './use-time-entries';

const VIEW_ONLY_FIELDS = ['cover', 'length'] as const;

/** What the task view is opened with: an existing task, a prepared draft, or nothing for a new task. */
export interface TaskViewPayload {
  id?: string;
  aiTask?: Partial<Task>;
  deadline?: string;
}

export type TaskDraftRecord = Partial<Task> & { isUpdated?: boolean };

const idOf = (value: unknown): string | null | undefined => {
  if (value === null) return null;
  if (value === undefined) return undefined;
  if (typeof value === 'string') return value;
  return (value as { id?: string | null }).id ?? null;
};

const idsOf = (values: readonly unknown[] | null | undefined): string[] =>
  (values ?? []).map((value) => idOf(value)).filter((id): id is string => !!id);

/**
 * A partial task as mutation variables: records become ids, and only the fields given are
 * sent. Entries are left out: they travel as time-entry operations of their own.
 */
export function taskChangeVariables(id: string, change: Partial<Task>): TaskVariables {
  const variables: Record<string, unknown> = { id };
  for (const [field, value] of Object.entries(change)) {
    switch (field) {
      case 'stateProject':
      case 'sprint':
      case 'project':
      case 'parentTask':
        variables[field] = idOf(value) ?? null;
        break;
      case 'users':
      case 'tags':
      case 'files':
        variables[field] = idsOf(value as unknown[]);
        break;
      case 'length':
        variables.length = value
          ? Object.fromEntries(Object.entries(value as object).filter(([key]) => key !== '__typename'))
          : null;
        break;
      case 'name':
      case 'color':
      case 'logo':
      case 'cover':
      case 'deadline':
      case 'priority':
      case 'recurrentFrequency':
      case 'recurrentAmount':
        variables[field] = value;
        break;
      default:
        break;
    }
  }
  return variables as unknown as TaskVariables;
}

/** Entries added to and removed from a task's list, by id. */
export function entryChanges(before: readonly TrackingTime[] | null | undefined, after: readonly TrackingTime[]) {
  const old = new Set((before ?? []).map((entry) => entry.id));
  const kept = new Set(after.map((entry) => entry.id));
  return {
    added: after.filter((entry) => !old.has(entry.id)),
    removed: (before ?? []).filter((entry) => !kept.has(entry.id)),
  };
}

/**
 * The task the view shows and edits. An existing task is the cached record, asked of the service
 * in full; every change is sent at once. A new task is a draft held here until it is created.
 */
export function useInitializeTask(payload: TaskViewPayload | null | undefined) {
  const taskId = payload?.id ?? null;
  const route = useParams();
  const { user, userId } = useCurrentUser();
  const { spaces, personalSpace } = useSpaceData({ projectId: route.project });
  const { data, loading } = useQuery<{ getTask: Task | null }>(GET_TASK, {
    variables: { id: taskId },
    skip: !taskId,
    fetchPolicy: 'cache-and-network',
    returnPartialData: true,
  });
  const originalTask = taskId && data?.getTask?.id === taskId ? (data.getTask as Task) : null;

  const startSpaceId = idOf(payload?.aiTask?.project) ?? route.project ?? personalSpace?.id ?? null;
  const { states: startStates } = useSpaceStates(taskId ? null : startSpaceId);
  const [newDraft, setNewDraft] = useState<TaskDraftRecord>(() => ({
    name: '',
    deadline: payload?.deadline ?? new Date().toISOString(),
    ...(payload?.aiTask ?? {}),
  }));
  const draftSpace = idOf(newDraft.project) ?? startSpaceId;
  const newTask: TaskDraftRecord = useMemo(
    () => ({
      ...newDraft,
      project: (spaces.find((space) => space.id === draftSpace) ?? (draftSpace ? { id: draftSpace } : null)) as Project | null,
      users: newDraft.users ?? (user ? [user] : userId ? [{ id: userId } as User] : []),
      stateProject:
        newDraft.stateProject === undefined ? ((startStates[0] as StateType | undefined) ?? null) : newDraft.stateProject,
      sprint:
        newDraft.sprint === undefined
          ? route.id && route.id !== 'unassigned'
            ? ({ id: route.id } as Tag)
            : null
          : newDraft.sprint,
    }),
    [newDraft, spaces, draftSpace, user, userId, startStates, route.id],
  );

  const client = useApolloClient();
  const { updateTask: sendUpdate } = useTaskUpdate();
  const { addTimeEntry } = useAddTimeEntry();
  const { removeTimeEntry } = useRemoveTimeEntry();

  const updateTask = useCallback(
    async (change: Partial<Task>) => {
      if (!taskId) {
        setNewDraft((draft) => ({ ...draft, ...change, isUpdated: true }));
        return;
      }
      const { trackingTimes, ...rest } = change;
      if (trackingTimes) {
        const { added, removed } = entryChanges(originalTask?.trackingTimes, trackingTimes);
        await Promise.all(
          added.map((entry) =>
            addTimeEntry(taskId, entry.duration ?? 0, entry.description ?? null, entry.startTime ?? undefined, entry.id),
          ),
        );
        await Promise.all(removed.map((entry) => removeTimeEntry(entry.id, taskId)));
      }
      if (Object.keys(rest).length === 0) return;
      const variables = taskChangeVariables(taskId, rest);
      const saved = await sendUpdate(variables);
      // The board's selection that answers the update leaves out what only this view shows;
      // once the service has taken the change, the view's record takes it too.
      const viewOnly = Object.fromEntries(
        VIEW_ONLY_FIELDS.filter((field) => field in variables).map((field) => [field, variables[field]]),
      );
      if (saved && Object.keys(viewOnly).length > 0)
        updateTaskCache(client.cache, { __typename: 'Task', id: taskId, ...viewOnly });
    },
    [taskId, originalTask, addTimeEntry, removeTimeEntry, sendUpdate, client],
  );

  const setModal = useDashboardStore((state) => state.setModal);
  const handleCloseModal = useCallback(() => setModal(null), [setModal]);

  return {
    draft: taskId ? originalTask : newTask,
    originalTask,
    savedTaskId: taskId,
    loading: !!taskId && loading && !originalTask,
    updateTask,
    handleCloseModal,
    space: taskId
      ? (spaces.find((space) => space.id === idOf(originalTask?.project)) ?? null)
      : (newTask.project as Project | null),
    personalSpace,
    spaces,
  };
}

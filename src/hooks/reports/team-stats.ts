import { colorsIcon } from '@/js/types/colors';
import type { Task, User } from '@/js/types';

/** Series colours for assignees, by their order in the figures, repeating after six. */
export const USER_COLORS = [
  'rgba(232, 181, 4, 1)',
  'rgba(253, 63, 103, 1)',
  'rgba(5, 214, 162, 1)',
  'rgb(131, 148, 153)',
  'rgb(161, 77, 186)',
  'rgb(10, 201, 239)',
] as const;

export interface ChartSeries {
  label: string;
  data: number[];
  backgroundColor: string;
}

export interface ChartData {
  labels: string[];
  datasets: ChartSeries[];
}

export interface TeamStats {
  total: number;
  backlog: number;
  completed: number;
  overdue: number;
  byUser: ChartData;
  byState: ChartData;
}

type StatTask = Pick<Task, 'id' | 'deadline' | 'stateProject' | 'users'>;

const cut = (text: string) => text.slice(0, 12);

/**
 * The figures of the statistics screen from the report's tasks: the four counts, and the
 * assignments per user and per column for the two stacked bar charts. Users and columns keep
 * the order in which they are first met.
 */
export function teamStats(
  tasks: ReadonlyArray<StatTask>,
  resolveUser: (user: Pick<User, 'id'>) => Pick<User, 'id' | 'firstname' | 'lastname'>,
  now: Date = new Date(),
): TeamStats {
  const states = new Map<string, { value: string; icon: number | null | undefined }>();
  const users = new Map<string, Pick<User, 'id' | 'firstname' | 'lastname'>>();
  const counts = new Map<string, number>(); // `${user}\u0000${state}`
  let total = 0;
  let backlog = 0;
  let completed = 0;
  let overdue = 0;
  for (const task of tasks) {
    const state = task.stateProject;
    if (!state) continue;
    total += 1;
    if (state.value === 'Backlog') backlog += 1;
    if (state.value === 'Completed') completed += 1;
    if (task.deadline && new Date(task.deadline) < now) overdue += 1;
    const stateKey = state.id || state.value || '';
    if (!states.has(stateKey)) states.set(stateKey, { value: state.value ?? '', icon: state.icon });
    for (const ref of task.users ?? []) {
      if (!ref?.id) continue;
      if (!users.has(ref.id)) users.set(ref.id, resolveUser(ref));
      const key = `${ref.id}\u0000${stateKey}`;
      counts.set(key, (counts.get(key) ?? 0) + 1);
    }
  }
  const userList = [...users.values()];
  const stateList = [...states.entries()];
  const count = (user: string, state: string) => counts.get(`${user}\u0000${state}`) ?? 0;
  return {
    total,
    backlog,
    completed,
    overdue,
    byUser: {
      labels: userList.map((u) => cut(`${u.firstname ?? ''} ${u.lastname ?? ''}`)),
      datasets: stateList.map(([key, state]) => ({
        label: state.value,
        data: userList.map((u) => count(u.id, key)),
        backgroundColor: colorsIcon(state.icon),
      })),
    },
    byState: {
      labels: stateList.map(([, state]) => cut(state.value)),
      datasets: userList.map((u, i) => ({
        label: u.firstname || 'Unnamed',
        data: stateList.map(([key]) => count(u.id, key)),
        backgroundColor: USER_COLORS[i % USER_COLORS.length],
      })),
    },
  };
}

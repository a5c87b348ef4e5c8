import type { EventType, ExtendedFile, Task, WallType } from '@/js/types';

export type GreetingKey = 'good_morning' | 'good_afternoon' | 'good_evening';

export function greetingFor(hour: number): GreetingKey {
  if (hour < 12) return 'good_morning';
  if (hour < 18) return 'good_afternoon';
  return 'good_evening';
}

export function capitalised(name: string | null | undefined): string {
  const trimmed = (name ?? '').trim();
  return trimmed ? trimmed[0].toUpperCase() + trimmed.slice(1) : '';
}

/** Open tasks by deadline, those without one last; tasks in a done column (icon 4) are left out. */
export function tasksForHome(tasks: readonly Task[]): Task[] {
  const time = (task: Task) => (task.deadline ? new Date(task.deadline).getTime() : Number.POSITIVE_INFINITY);
  return tasks.filter((task) => task.stateProject?.icon !== 4).sort((a, b) => time(a) - time(b));
}

/** Today at midnight to the end of the fourteenth day after, local time. */
export function eventRange(now: Date): { start: Date; end: Date } {
  const start = new Date(now.getFullYear(), now.getMonth(), now.getDate(), 0, 0, 0, 0);
  const end = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 14, 23, 59, 59, 999);
  return { start, end };
}

export interface EventGroup {
  key: string;
  label: 'today' | 'tomorrow' | string;
  events: EventType[];
}

/** Events not over before the range starts, by start, grouped by the day they start. */
export function groupEvents(events: readonly EventType[], rangeStart: Date, locale: string, now: Date): EventGroup[] {
  const startOf = (event: EventType) => new Date(event.startDate ?? 0);
  const kept = events
    .filter((event) => new Date(event.endDate ?? event.startDate ?? 0) >= rangeStart)
    .sort((a, b) => startOf(a).getTime() - startOf(b).getTime());
  const dayKey = (date: Date) => `${date.getFullYear()}-${date.getMonth()}-${date.getDate()}`;
  const today = dayKey(now);
  const tomorrow = dayKey(new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1));
  const groups: EventGroup[] = [];
  for (const event of kept) {
    const start = startOf(event);
    const key = start.toLocaleDateString(locale, { weekday: 'short', month: 'short', day: 'numeric' });
    const day = dayKey(start);
    const label = day === today ? 'today' : day === tomorrow ? 'tomorrow' : start.toLocaleDateString(locale, { weekday: 'long' });
    const last = groups[groups.length - 1];
    if (last?.key === key) last.events.push(event);
    else groups.push({ key, label, events: [event] });
  }
  return groups;
}

export interface RecentItem {
  id: string;
  name: string;
  date: string;
  kind: 'doc' | 'file';
  image?: string | null;
  emoji?: string | null;
  cover?: string | null;
  projectId?: string | null;
  folderId?: string | null;
}

/** The six newest files (by creation) and documents (by last change). */
export function recentItems(files: readonly ExtendedFile[], docs: readonly WallType[]): RecentItem[] {
  const items: RecentItem[] = [
    ...files.map((file) => ({
      id: file.id,
      name: file.name ?? '',
      date: file.createdAt ?? '',
      kind: 'file' as const,
      image: file.type?.startsWith('image') ? file.url : null,
      projectId: file.project?.id ?? null,
    })),
    ...docs.map((doc) => ({
      id: doc.id,
      name: doc.title ?? '',
      date: doc.updatedAt ?? doc.createdAt ?? '',
      kind: 'doc' as const,
      emoji: doc.emoji,
      cover: doc.cover,
      projectId: doc.project?.id ?? null,
      folderId: doc.folder?.id ?? null,
    })),
  ];
  return items.sort((a, b) => new Date(b.date).getTime() - new Date(a.date).getTime()).slice(0, 6);
}

export type Age = { unit: 'now' } | { unit: 'minutes' | 'hours' | 'days'; count: number } | { unit: 'yesterday' };

export function ageOf(date: string, now: Date): Age {
  const minutes = Math.floor((now.getTime() - new Date(date).getTime()) / 60_000);
  if (minutes < 1) return { unit: 'now' };
  if (minutes < 60) return { unit: 'minutes', count: minutes };
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return { unit: 'hours', count: hours };
  const days = Math.floor(hours / 24);
  return days === 1 ? { unit: 'yesterday' } : { unit: 'days', count: days };
}

/** Where a document card leads: its space (else the route's, else overview), its folder, the document. */
export function docPath(item: RecentItem, routeSpace: string | undefined): string {
  const space = item.projectId ?? routeSpace ?? 'overview';
  return item.folderId ? `/${space}/docs/${item.folderId}/d/${item.id}` : `/${space}/docs/d/${item.id}`;
}

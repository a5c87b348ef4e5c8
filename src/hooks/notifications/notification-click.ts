import type { Notification } from '@/js/types';

/** What clicking a notification opens, by the first matching prefix of its type. */
export type NotificationTarget =
  | { kind: 'chat'; id: string }
  | { kind: 'file'; id: string }
  | { kind: 'task'; id: string }
  | { kind: 'doc'; path: string }
  | { kind: 'space'; path: string }
  | { kind: 'meetingroom'; path: string }
  | { kind: 'event'; event: NonNullable<Notification['event']> }
  | { kind: 'missing'; subject: MissingSubject }
  | { kind: 'none' };

export type MissingSubject = 'user' | 'file' | 'task' | 'doc' | 'project' | 'meetingroom';

const idOf = (record: { id?: string | null } | null | undefined): string | undefined => record?.id ?? undefined;

export function notificationTarget(n: Notification): NotificationTarget {
  const type = n.type ?? '';
  const has = (prefix: string) => type.startsWith(prefix);
  if (has('mentions') || has('reaction')) {
    const id = idOf(n.task) ?? idOf(n.project) ?? idOf(n.privat) ?? idOf(n.meetingroom);
    return id ? { kind: 'chat', id } : { kind: 'missing', subject: 'user' };
  }
  if (has('file')) return n.file?.id ? { kind: 'file', id: n.file.id } : { kind: 'missing', subject: 'file' };
  if (has('task')) return n.task?.id ? { kind: 'task', id: n.task.id } : { kind: 'missing', subject: 'task' };
  if (has('doc')) {
    const space = idOf(n.project);
    if (!n.doc?.id || !space) return { kind: 'missing', subject: 'doc' };
    const folder = n.doc.folder?.id;
    return { kind: 'doc', path: folder ? `/${space}/docs/${folder}/d/${n.doc.id}` : `/${space}/docs/d/${n.doc.id}` };
  }
  if (has('space')) {
    const space = idOf(n.project);
    return space ? { kind: 'space', path: `/${space}` } : { kind: 'missing', subject: 'project' };
  }
  if (has('event')) {
    if (n.meetingroom?.id) return { kind: 'meetingroom', path: `/meetingroom/${n.meetingroom.id}` };
    if (n.event) return { kind: 'event', event: n.event };
    return { kind: 'missing', subject: 'meetingroom' };
  }
  return { kind: 'none' };
}

/** The address a space label leads to: the space, on its tasks or files when the notice is about one. */
export function spaceLabelPath(n: Notification): string | null {
  const space = n.project?.id;
  if (!space) return null;
  if (n.task?.id) return `/${space}/tasks`;
  if (n.file?.id) return `/${space}/files`;
  return `/${space}`;
}

/** "+20" from 20 up, else the number. */
export function badgeFigure(count: number): string {
  return count >= 20 ? '+20' : String(count);
}

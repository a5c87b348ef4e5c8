// Paging of file lists: 20 at a time, offset by what the list already holds.

export const ITEMS_PER_PAGE = 20;

/** The list's scope variables: the most specific owner given, else every file of the user's spaces. */
export function fileListScope(scope: {
  folderId?: string | null;
  taskId?: string | null;
  projectId?: string | null;
  privatId?: string | null;
}): Record<string, string> {
  if (scope.folderId) return { folder: scope.folderId };
  if (scope.taskId) return { task: scope.taskId };
  if (scope.projectId) return { project: scope.projectId };
  if (scope.privatId) return { privat: scope.privatId };
  return {};
}

/** Whether another page may exist: a full first page, or a further page of exactly 20. */
export function hasMoreAfter(pageSize: number, firstPage: boolean): boolean {
  return firstPage ? pageSize >= ITEMS_PER_PAGE : pageSize === ITEMS_PER_PAGE;
}

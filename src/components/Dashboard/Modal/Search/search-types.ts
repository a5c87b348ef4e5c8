/** One hit of the team-wide search, as the service sends it. */
export interface SearchHit {
  id: string;
  type: string | null;
  logo: string | null;
  color: string | null;
  title: string | null;
  emoji: string | null;
  createdAt: string | null;
  description: string | null;
  project: string | null;
  projectTitle: string | null;
  projectLogo: string | null;
  projectColor: string | null;
  messageId: string | null;
  messageType: string | null;
  link: string | null;
}

/** The kind chips, in order, with the value each sends as `filter`. */
export const SEARCH_FILTERS = [
  { value: 'All', labelKey: 'global_search.filter-all', fallback: 'All' },
  { value: 'Task', labelKey: 'global_search.tasks', fallback: 'Tasks' },
  { value: 'Docs', labelKey: 'global_search.docs', fallback: 'Docs' },
  { value: 'File', labelKey: 'global_search.files', fallback: 'Files' },
  { value: 'Messages', labelKey: 'global_search.messages', fallback: 'Message' },
] as const;

export type SearchFilter = (typeof SEARCH_FILTERS)[number]['value'];

export interface SearchFilters {
  filter: SearchFilter;
  startdate: Date | null;
  enddate: Date | null;
  space: string | null;
}

/**
 * The query's variables: a chosen "From" day counts from its first moment and a "To" day up to
 * its last, so that both chosen days are inside the range.
 */
export function searchVariables(text: string, f: SearchFilters) {
  const dayStart = (d: Date) => new Date(d.getFullYear(), d.getMonth(), d.getDate()).toISOString();
  const dayEnd = (d: Date) => new Date(d.getFullYear(), d.getMonth(), d.getDate(), 23, 59, 59, 999).toISOString();
  return {
    text,
    filter: f.filter,
    startdate: f.startdate ? dayStart(f.startdate) : null,
    enddate: f.enddate ? dayEnd(f.enddate) : null,
    ...(f.space ? { space: f.space } : {}),
  };
}

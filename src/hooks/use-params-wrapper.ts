import { useParams as useRouterParams } from 'react-router-dom';

export interface DashboardParams {
  /** The selected space; absent for "overview" (All Spaces). */
  project?: string;
  category?: string;
  id?: string;
  id2?: string;
  chatid?: string;
}

export const NO_SPACE_SEGMENT = 'overview';

/** Route parameters as the dashboard reads them: the "overview" segment selects no space. */
export function useParams(): DashboardParams {
  const { project, category, id, id2, chatid } = useRouterParams();
  return {
    project: project && project !== NO_SPACE_SEGMENT ? project : undefined,
    category: category || undefined,
    id: id || undefined,
    id2: id2 || undefined,
    chatid: chatid || undefined,
  };
}

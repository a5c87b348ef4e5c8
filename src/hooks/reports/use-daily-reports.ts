import { useQuery } from '@apollo/client/react';
import { GET_REPORTS } from '@/js/queries';
import type { Project } from '@/js/types';

export interface DailyReport {
  id: string;
  content?: string | null;
  space?: Pick<Project, 'id' | 'name' | 'logo' | 'color'> | null;
  dateStart?: string | null;
  dateEnd?: string | null;
}

/** The AI's reports of one day; `notConfigured` when the service has no AI provider. */
export function useDailyReports(date: string) {
  const { data, loading, error } = useQuery<{ getReports: DailyReport[] | null }>(GET_REPORTS, {
    variables: { date },
    fetchPolicy: 'cache-and-network',
    errorPolicy: 'all',
    // The screen explains a missing AI provider itself.
    context: { ownErrorMessages: true },
  });
  const notConfigured = error?.message.includes('not configured') ?? false;
  return { reports: data?.getReports ?? [], loading, notConfigured };
}

import { useMemo } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_REPORT } from '@/js/queries';
import type { Project, Task } from '@/js/types';
import { useUsers } from '@/hooks/users';
import { teamStats } from './team-stats';

/** Team statistics of up to three spaces between two dates; nothing is asked without a space. */
export function useStats(spaces: ReadonlyArray<Pick<Project, 'id'> | null | undefined>, startdate: string, enddate: string) {
  const projects = spaces.filter((s): s is Pick<Project, 'id'> => Boolean(s?.id)).map((s) => s.id);
  const skip = projects.length === 0;
  const { data, loading } = useQuery<{ getReport: { teamTasks: Task[] | null } | null }>(GET_REPORT, {
    variables: { projects, startdate, enddate },
    skip,
  });
  const { resolveUser } = useUsers();
  const stats = skip ? undefined : data?.getReport;
  const figures = useMemo(
    () => teamStats(stats?.teamTasks ?? [], (ref) => ({ firstname: '', lastname: '', ...resolveUser(ref), id: ref.id })),
    [stats, resolveUser],
  );
  return { stats, ...figures, loading: loading || (!skip && !data) };
}

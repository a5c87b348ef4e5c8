export { useStats } from './use-stats';
export { teamStats, USER_COLORS } from './team-stats';
export type { ChartData, TeamStats } from './team-stats';
export { useDailyReports } from './use-daily-reports';

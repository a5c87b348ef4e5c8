export { useTeam } from './use-team';
export type { TeamSettings, TeamAiSettings } from './use-team';
export { useTeamCurrent } from './use-team-current';
export type { UseTeamCurrentOptions } from './use-team-current';
export { useConfigureWorkspace, completeOnboarding } from './use-configure-workspace';
export { fileTeamInCache } from './team-cache';
export {
  teamHost,
  teamOverviewAddress,
  shouldMoveToTeamHost,
  teamDisplayName,
  routeCategory,
  PRODUCT_NAME,
} from './team-address';

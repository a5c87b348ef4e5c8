// Shared entry for the team hooks that most screens reach for.
export { useTeam, useTeamCurrent } from './teams';

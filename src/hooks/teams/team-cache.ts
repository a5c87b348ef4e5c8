import type { ApolloCache } from '@apollo/client';
import { GET_TEAM, GET_TEAMS } from '@/js/queries';
import type { Team } from '@/js/types';

const isMember = (team: Team, userId: string | undefined) =>
  Boolean(userId && team.users?.some((member) => member?.id === userId));

/**
 * Files a team returned by a mutation: listed among the user's teams while they are a
 * member, dropped otherwise; it becomes the current team only for an active member.
 */
export function fileTeamInCache(cache: ApolloCache, team: Team, userId: string | undefined): void {
  try {
    const member = isMember(team, userId);
    cache.updateQuery<{ getTeams: Team[] | null }>({ query: GET_TEAMS }, (data) => {
      if (!data) return member ? { getTeams: [team] } : undefined;
      const others = (data.getTeams ?? []).filter((t) => t.id !== team.id);
      const known = (data.getTeams ?? []).some((t) => t.id === team.id);
      if (!member) return { getTeams: others };
      return { getTeams: known ? (data.getTeams ?? []).map((t) => (t.id === team.id ? team : t)) : [...others, team] };
    });
    if (member) cache.writeQuery({ query: GET_TEAM, data: { getTeam: team } });
  } catch (error) {
    console.error('[teams cache]', error);
  }
}

import { useEffect, useRef } from 'react';
import { useNavigate } from 'react-router-dom';
import { useSubscription } from '@apollo/client/react';
import { SUB_PROJECT, SUB_TEAM } from '@/js/queries';
import type { Project, Team } from '@/js/types';
import { useSpaceData } from './use-space-data';
import { removeSpaceFromProjects, writeSpaceIntoProjects } from '@/hooks/spaces/space-cache';
import { fileTeamInCache } from '@/hooks/teams';
import { useCurrentUser } from '@/hooks/users';
import { useParams } from '@/hooks/use-params-wrapper';
import { spaceEventOutcome } from './live-spaces';

/**
 * Other people's changes to the user's spaces and teams, filed into the cache as they arrive;
 * `onSpace` runs after each space event (the unread figure counts spaces with news).
 */
export function useLiveWorkspace(onSpace?: () => void): void {
  const navigate = useNavigate();
  const { userId } = useCurrentUser();
  const { spaces } = useSpaceData();
  const route = useParams();
  // The handlers run outside render; they read the latest list and route from here.
  const latest = useRef({ spaces, route });
  useEffect(() => {
    latest.current = { spaces, route };
  });

  useSubscription<{ subProject: Project | null }>(SUB_PROJECT, {
    skip: !userId,
    onData: ({ client, data }) => {
      const changed = data.data?.subProject;
      if (!changed) return;
      const outcome = spaceEventOutcome(changed, userId, latest.current.spaces, latest.current.route);
      if (outcome.keep) writeSpaceIntoProjects(client.cache, changed);
      else removeSpaceFromProjects(client.cache, changed.id);
      if (outcome.redirect) navigate(outcome.redirect);
      onSpace?.();
    },
  });

  useSubscription<{ subTeam: Team | null }>(SUB_TEAM, {
    skip: !userId,
    variables: { user: userId ?? '' },
    onData: ({ client, data }) => {
      if (data.data?.subTeam) fileTeamInCache(client.cache, data.data.subTeam, userId);
    },
  });
}

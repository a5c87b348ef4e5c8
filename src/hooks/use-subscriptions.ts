import { useSubscription } from '@apollo/client/react';
import { SUB_GITHUB_INSTALLATION } from '@/js/queries';
import { useChatSubscriptions, useUnreadRecount } from '@/hooks/chats';
import { useDocSubscription } from '@/hooks/docs';
import { useEventSubscription } from '@/hooks/events';
import { useLiveFiles } from '@/hooks/files';
import { useLiveWorkspace } from '@/hooks/spaces/use-live-workspace';
import { useTaskSubscription } from '@/hooks/tasks';
import { useTeamCurrent } from '@/hooks/teams';
import { useUserSubscription } from '@/hooks/users';
import { updateGithubInstallationCache } from '@/utils/cache-utils';
import { hasUserCookie } from '@/utils/apollo/session-cookies';

/**
 * Every team-wide live update, opened once by the dashboard layout for as long as the
 * workspace is on screen. Keeping them in one place is what keeps any of them from being
 * opened twice; screens open only the few that belong to them (calls, notifications, join
 * requests, dictation). All share the page's one socket.
 */
export function useSubscriptions(): void {
  const { team } = useTeamCurrent({ fetchPolicy: 'cache-only' });
  const teamId = team?.id;
  const recount = useUnreadRecount();

  useChatSubscriptions();
  useLiveWorkspace(recount);
  useTaskSubscription(teamId, recount);
  useLiveFiles();
  useDocSubscription(teamId);
  useEventSubscription();
  useUserSubscription(teamId);
  useSubscription(SUB_GITHUB_INSTALLATION, {
    skip: !hasUserCookie(),
    onData: ({ client, data }) => {
      const installation = (data.data as { subGithubInstallation?: unknown } | undefined)?.subGithubInstallation;
      if (installation) updateGithubInstallationCache(client.cache, installation as never);
    },
  });
}

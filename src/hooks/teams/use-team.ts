import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router-dom';
import { useMutation, useQuery } from '@apollo/client/react';
import type { WatchQueryFetchPolicy } from '@apollo/client';
import { ADD_USER_TEAM, GET_TEAMS, LEAVE_TEAM, REMOVE_USER_TEAM, SET_TEAM, UPDATE_TEAM } from '@/js/queries';
import type { Team } from '@/js/types';
import { useCurrentUser } from '@/hooks/users';
import { generateCuid } from '@/hooks/spaces/generate-cuid';
import { useDialog } from '@/tessera';
import { settleMutation } from '@/utils/apollo/settle-mutation';
import { isLocalhost } from '@/utils/helpers/is-localhost';
import { config } from '@/utils/startup/config';
import { fileTeamInCache } from './team-cache';
import { loadPage } from './load-page';
import { routeCategory, teamOverviewAddress } from './team-address';
import { useTeamCurrent } from './use-team-current';

type TeamResult<K extends string> = Record<K, Team | null>;

export interface TeamSettings {
  name?: string;
  url?: string;
  logo?: string | null;
}

export interface TeamAiSettings {
  ambientAnswers?: boolean;
  brainMention?: boolean;
  reportsAi?: boolean;
}

function spaceOrOverview(pathname: string): string {
  const [first] = pathname.split('/').filter(Boolean);
  return first && first !== 'chats' ? first : 'overview';
}

export function useTeam({ fetchPolicy = 'cache-first' }: { fetchPolicy?: WatchQueryFetchPolicy } = {}) {
  const { t } = useTranslation('global');
  const navigate = useNavigate();
  const { openDialog, showToast } = useDialog();
  const { userId } = useCurrentUser();
  const { team, loading: teamLoading } = useTeamCurrent({ fetchPolicy });
  const { data, loading: teamsLoading, refetch } = useQuery<{ getTeams: Team[] | null }>(GET_TEAMS, { fetchPolicy });
  const teams = data?.getTeams ?? [];

  const [setTeam] = useMutation<TeamResult<'setTeam'>>(SET_TEAM);
  const [updateTeam] = useMutation<TeamResult<'updateTeam'>>(UPDATE_TEAM);
  const [leaveTeam] = useMutation<TeamResult<'leaveTeam'>>(LEAVE_TEAM);
  const [addUserTeamMutation] = useMutation<TeamResult<'addUserTeam'>>(ADD_USER_TEAM);
  const [removeUserTeamMutation] = useMutation<TeamResult<'removeUserTeam'>>(REMOVE_USER_TEAM);

  const file = useCallback(
    (result: Team | null | undefined) => (cache: Parameters<typeof fileTeamInCache>[0]) => {
      if (result) fileTeamInCache(cache, result, userId);
    },
    [userId],
  );

  const pageAddress = () => ({ origin: window.location.origin });

  const changeTeam = useCallback(
    async (chosen: Team) => {
      if (!userId) return;
      const switched = await settleMutation(
        updateTeam({
          variables: { team: chosen.id, user: userId },
          optimisticResponse: { updateTeam: { __typename: 'Team', ...chosen } },
          update: (cache, { data: result }) => file(result?.updateTeam)(cache),
        }),
        'Switching team failed:',
      );
      // The service did not take the switch: the other team's address would only bounce back.
      if (!switched?.updateTeam) return;
      loadPage(
        teamOverviewAddress({
          teamUrl: chosen.url,
          webHost: config.platformHost,
          isLocal: isLocalhost(),
          page: pageAddress(),
          category: routeCategory(window.location.pathname),
          search: window.location.search,
        }),
      );
    },
    [file, updateTeam, userId],
  );

  const createTeam = useCallback(
    async (name: string) => {
      const trimmed = name.trim();
      if (!trimmed || !userId) return;
      const provisional: Team = {
        __typename: 'Team',
        id: generateCuid(),
        name: trimmed,
        logo: null,
        url: null,
        ambientAnswers: null,
        brainMention: null,
        reportsAi: null,
        onboarding: null,
        users: [{ __typename: 'User', id: userId }],
        createdAt: new Date().toISOString(),
      };
      const result = await settleMutation(
        setTeam({
          variables: { name: trimmed },
          optimisticResponse: { setTeam: provisional },
          update: (cache, { data: created }) => file(created?.setTeam)(cache),
        }),
        'Creating the team failed:',
      );
      if (result?.setTeam) navigate('/overview');
    },
    [file, navigate, setTeam, userId],
  );

  const handleCreate = useCallback(() => {
    openDialog({
      variant: 'creation',
      title: `${t('general.create', 'Create')} ${t('profile.workspace', 'Team')}`,
      description: t('placeholders.workspacename', "Input your team's name"),
      primaryButton: { text: t('general.create', 'Create'), onClick: (name) => void createTeam(name) },
      secondaryButton: { text: t('general.discard', 'Discard') },
    });
  }, [createTeam, openDialog, t]);

  const navigateToTeam = useCallback(() => {
    navigate(`/${spaceOrOverview(window.location.pathname)}/profile/team-settings`);
  }, [navigate]);

  const handleLeave = useCallback(async () => {
    const title = t('toasts.team', 'Team');
    if (!team || teams.length <= 1) {
      showToast({
        variant: 'warning',
        title,
        description: t('toasts.last_team_leave', 'This is your last Team. You cannot leave your last team.'),
      });
      return;
    }
    const { invited: _invited, ...current } = team;
    const result = await settleMutation(
      leaveTeam({
        variables: { team: team.id },
        optimisticResponse: {
          leaveTeam: { ...current, users: (current.users ?? []).filter((member) => member.id !== userId) },
        },
        update: (cache, { data: left }) => file(left?.leaveTeam)(cache),
      }),
      'Leaving the team failed:',
    );
    if (result?.leaveTeam) {
      navigate('/overview');
      showToast({
        variant: 'success',
        title,
        description: t('toasts.left_team_success', 'You have successfully left the team'),
      });
    }
  }, [file, leaveTeam, navigate, showToast, t, team, teams.length, userId]);

  const withoutInvited = (current: Team): Team => {
    const { invited: _invited, ...rest } = current;
    return rest;
  };

  const handleSubmit = useCallback(
    async ({ name, url, logo }: TeamSettings) => {
      if (!team) return;
      const addressChanged = url !== undefined && url !== team.url;
      const result = await settleMutation(
        updateTeam({
          variables: { team: team.id, name, url, logo, ...(addressChanged && { user: userId }) },
          optimisticResponse: {
            updateTeam: {
              ...withoutInvited(team),
              ...(name !== undefined && { name }),
              ...(url !== undefined && { url }),
              ...(logo !== undefined && { logo }),
            },
          },
          update: (cache, { data: updated }) => file(updated?.updateTeam)(cache),
        }),
        'Saving the team failed:',
      );
      if (addressChanged && result?.updateTeam) {
        loadPage(
          teamOverviewAddress({
            teamUrl: result.updateTeam.url ?? url,
            webHost: config.platformHost,
            isLocal: isLocalhost(),
            page: pageAddress(),
            search: window.location.search,
          }),
        );
      }
      return result?.updateTeam ?? null;
    },
    [file, team, updateTeam, userId],
  );

  const handleUpdateSettings = useCallback(
    async (settings: TeamAiSettings) => {
      if (!team) return;
      await settleMutation(
        updateTeam({
          variables: { team: team.id, ...settings },
          optimisticResponse: { updateTeam: { ...withoutInvited(team), ...settings } },
          update: (cache, { data: updated }) => file(updated?.updateTeam)(cache),
        }),
        'Saving the team settings failed:',
      );
    },
    [file, team, updateTeam],
  );

  const addUserTeam = useCallback(
    async (email: string) => {
      const provisional = team && {
        ...withoutInvited(team),
        users: [
          ...(team.users ?? []),
          { __typename: 'User' as const, id: `temp-user-${Date.now()}`, email, firstname: '', lastname: '', profileImg: '' },
        ],
      };
      const result = await settleMutation(
        addUserTeamMutation({
          variables: { email },
          optimisticResponse: provisional ? { addUserTeam: provisional } : undefined,
          update: (cache, { data: added }) => file(added?.addUserTeam)(cache),
        }),
        'Adding the team member failed:',
      );
      return result?.addUserTeam ?? null;
    },
    [addUserTeamMutation, file, team],
  );

  const removeUserTeam = useCallback(
    async (user: string) => {
      if (!team) return null;
      const result = await settleMutation(
        removeUserTeamMutation({
          variables: { team: team.id, user },
          optimisticResponse: {
            removeUserTeam: { ...withoutInvited(team), users: (team.users ?? []).filter((member) => member.id !== user) },
          },
          update: (cache, { data: removed }) => file(removed?.removeUserTeam)(cache),
        }),
        'Removing the team member failed:',
      );
      return result?.removeUserTeam ?? null;
    },
    [file, removeUserTeamMutation, team],
  );

  return {
    team,
    teams,
    refetch,
    loading: teamLoading || (teamsLoading && !data),
    changeTeam,
    handleCreate,
    navigateToTeam,
    handleLeave,
    handleSubmit,
    handleUpdateSettings,
    addUserTeam,
    removeUserTeam,
  };
}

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
      await updateTeam({
        variables: { team: chosen.id, user: userId },
        optimisticResponse: { updateTeam: { __typename: 'Team', ...chosen } },
        update: (cache, { data: result }) => file(result?.updateTeam)(cache),
      });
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
      const result = await setTeam({
        variables: { name: trimmed },
        optimisticResponse: { setTeam: provisional },
        update: (cache, { data: created }) => file(created?.setTeam)(cache),
      });
      if (result.data?.setTeam) navigate('/overview');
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
    const result = await leaveTeam({
      variables: { team: team.id },
      optimisticResponse: {
        leaveTeam: { ...current, users: (current.users ?? []).filter((member) => member.id !== userId) },
      },
      update: (cache, { data: left }) => file(left?.leaveTeam)(cache),
    });
    if (result.data?.leaveTeam) {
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
      const result = await updateTeam({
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
      });
      if (addressChanged && result.data?.updateTeam) {
        loadPage(
          teamOverviewAddress({
            teamUrl: result.data.updateTeam.url ?? url,
            webHost: config.platformHost,
            isLocal: isLocalhost(),
            page: pageAddress(),
            search: window.location.search,
          }),
        );
      }
      return result.data?.updateTeam ?? null;
    },
    [file, team, updateTeam, userId],
  );

  const handleUpdateSettings = useCallback(
    async (settings: TeamAiSettings) => {
      if (!team) return;
      await updateTeam({
        variables: { team: team.id, ...settings },
        optimisticResponse: { updateTeam: { ...withoutInvited(team), ...settings } },
        update: (cache, { data: updated }) => file(updated?.updateTeam)(cache),
      });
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
      const result = await addUserTeamMutation({
        variables: { email },
        optimisticResponse: provisional ? { addUserTeam: provisional } : undefined,
        update: (cache, { data: added }) => file(added?.addUserTeam)(cache),
      });
      return result.data?.addUserTeam ?? null;
    },
    [addUserTeamMutation, file, team],
  );

  const removeUserTeam = useCallback(
    async (user: string) => {
      if (!team) return null;
      const result = await removeUserTeamMutation({
        variables: { team: team.id, user },
        optimisticResponse: {
          removeUserTeam: { ...withoutInvited(team), users: (team.users ?? []).filter((member) => member.id !== user) },
        },
        update: (cache, { data: removed }) => file(removed?.removeUserTeam)(cache),
      });
      return result.data?.removeUserTeam ?? null;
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

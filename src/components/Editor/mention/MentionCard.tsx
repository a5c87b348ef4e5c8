import { useQuery } from '@apollo/client/react';
import { useTranslation } from 'react-i18next';
import { useLocation, useNavigate } from 'react-router-dom';
import { GET_TASK } from '@/js/queries';
import type { Task, User } from '@/js/types';
import { usePrivatsData } from '@/hooks/chats/use-privats-data';
import { useSpaceData } from '@/hooks/spaces';
import { useCurrentUser, useUsers } from '@/hooks/users';
import { useDashboardStore } from '@/components/stores';
import { Avatar } from '@/components/Dashboard/Layout/Avatar';
import { dispatchToast } from '@/tessera/utils/dispatch-toast';
import type { MentionType } from './mention-items';

const fullName = (user: Pick<User, 'firstname' | 'lastname'> | null | undefined) =>
  [user?.firstname, user?.lastname].filter(Boolean).join(' ');

/** The person a mention names: by id, or, for mentions written before ids, by full name. */
export function useMentionedUser(id: string | undefined, label: string) {
  const { users, usersMap } = useUsers();
  return (id ? usersMap.get(id) : undefined) ?? users.find((user) => fullName(user) === label);
}

function UserCard({ user }: { user: User }) {
  const { t } = useTranslation('global');
  const { userId } = useCurrentUser();
  const { getPrivatIdByUserId } = usePrivatsData();
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const openChat = () => {
    if (user.id === userId) {
      const text = t('composer.no_chat_with_yourself', 'You cannot chat with yourself');
      dispatchToast({ variant: 'error', title: text, description: text });
      return;
    }
    const chatId = getPrivatIdByUserId(user.id);
    if (!chatId) return;
    const dashboard = useDashboardStore.getState();
    dashboard.setModal(null);
    if (pathname.includes('/chats')) navigate(`/chats/${chatId}`);
    else dashboard.setChat(chatId);
  };
  return (
    <div className="mention-card" data-testid="mention-card" data-mention-type="user">
      <div className="mention-card-head">
        <Avatar picture={user.profileImg} name={user.firstname} fallback="P" size={36} />
        <div>
          <div className="mention-card-title">{fullName(user)}</div>
          <div className="mention-card-sub">{user.email}</div>
        </div>
      </div>
      <button type="button" className="mention-card-action" onClick={openChat}>
        {t('composer.open_chat', 'Open Chat')}
      </button>
    </div>
  );
}

function TaskCard({ id }: { id: string }) {
  const { t } = useTranslation('global');
  const { data } = useQuery<{ getTask: Task | null }>(GET_TASK, { variables: { id }, fetchPolicy: 'cache-first' });
  const { spaces } = useSpaceData();
  const { usersMap } = useUsers();
  const task = data?.getTask;
  if (!task) return null;
  const space = spaces.find((s) => s.id === task.project?.id);
  const assigned = (task.users ?? []).slice(0, 3).map((u) => (u?.id ? usersMap.get(u.id) : undefined) ?? u);
  return (
    <div className="mention-card" data-testid="mention-card" data-mention-type="task">
      <div className="mention-card-head">
        <span className="mention-card-square" style={{ background: task.color || '#47a1ed' }}>
          {(task.name ?? '?').charAt(0).toUpperCase()}
        </span>
        <div>
          <div className="mention-card-title">{task.name}</div>
          {task.idCode && <div className="mention-card-sub">{task.idCode}</div>}
        </div>
      </div>
      <dl className="mention-card-facts">
        <dt>{t('composer.card_project', 'Project:')}</dt>
        <dd>{space?.name ?? ''}</dd>
        <dt>{t('composer.card_status', 'Status:')}</dt>
        <dd>{task.stateProject?.value ?? ''}</dd>
        <dt>{t('composer.card_assigned', 'Assigned:')}</dt>
        <dd className="mention-card-avatars">
          {assigned.map((user, i) => (
            <Avatar key={user?.id ?? i} picture={user?.profileImg} name={user?.firstname} fallback="P" size={20} />
          ))}
        </dd>
      </dl>
      <button
        type="button"
        className="mention-card-action"
        onClick={() => useDashboardStore.getState().setModal('task', { id: task.id })}
      >
        {t('composer.open_task', 'Open Task')}
      </button>
    </div>
  );
}

/** What a mention's hover card shows; only people and tasks have cards. */
export function MentionCardContent({ type, id, label }: { type: MentionType; id?: string; label: string }) {
  const user = useMentionedUser(type === 'user' ? id : undefined, type === 'user' ? label : '\u0000');
  if (type === 'user') return user ? <UserCard user={user} /> : null;
  if (type === 'task' && id) return <TaskCard id={id} />;
  return null;
}

export const hasCard = (type: MentionType) => type === 'user' || type === 'task';

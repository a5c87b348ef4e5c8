import type { ReactNode } from 'react';
import { useQuery } from '@apollo/client/react';
import { useTranslation } from 'react-i18next';
import { useLocation, useNavigate } from 'react-router-dom';
import { GET_FILE, GET_TASK, GET_WALL } from '@/js/queries';
import type { ExtendedFile, Task, User, WallType } from '@/js/types';
import { usePrivatsData } from '@/hooks/chats/use-privats-data';
import { useSpaceData } from '@/hooks/spaces';
import { useCurrentUser, useUsers } from '@/hooks/users';
import { useDashboardStore } from '@/components/stores';
import { Avatar } from '@/components/Dashboard/Layout/Avatar';
import { docPath } from '@/hooks/docs/doc-links';
import { FileIcon } from '@/components/files/FileIcon';
import { BlFileText } from '@/tessera';
import { dispatchToast } from '@/tessera/utils/dispatch-toast';
import type { MentionType } from './mention-items';

const fullName = (user: Pick<User, 'firstname' | 'lastname'> | null | undefined) =>
  [user?.firstname, user?.lastname].filter(Boolean).join(' ');

/** The person a mention names: by id, or, for mentions written before ids, by full name. */
export function useMentionedUser(id: string | undefined, label: string) {
  const { users, usersMap } = useUsers();
  return (id ? usersMap.get(id) : undefined) ?? users.find((user) => fullName(user) === label);
}

/** The top of every card: the entity's mark, its name and an optional second line. */
function CardHead({ mark, title, sub }: { mark: ReactNode; title: ReactNode; sub?: ReactNode }) {
  return (
    <div className="mention-card-head">
      {mark}
      <div>
        <div className="mention-card-title">{title}</div>
        {sub ? <div className="mention-card-sub">{sub}</div> : null}
      </div>
    </div>
  );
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
      <CardHead
        mark={<Avatar picture={user.profileImg} name={user.firstname} fallback="P" size={36} />}
        title={fullName(user)}
        sub={user.email}
      />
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
      <CardHead
        mark={
          <span className="mention-card-square" style={{ background: task.color || '#47a1ed' }}>
            {(task.name ?? '?').charAt(0).toUpperCase()}
          </span>
        }
        title={task.name}
        sub={task.idCode}
      />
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

const SPACE_AVATARS = 5;

function SpaceCard({ id }: { id: string }) {
  const { t } = useTranslation('global');
  const { spaces } = useSpaceData();
  const navigate = useNavigate();
  const space = spaces.find((s) => s.id === id);
  if (!space) return null;
  const members = space.users ?? [];
  const others = members.length - SPACE_AVATARS;
  return (
    <div className="mention-card" data-testid="mention-card" data-mention-type="space">
      <CardHead
        mark={<Avatar picture={space.logo} name={space.name} fallback="S" size={36} color={space.color} />}
        title={space.name}
      />
      <dl className="mention-card-facts">
        <dt>{t('composer.card_users', 'Users:')}</dt>
        <dd className="mention-card-avatars">
          {members.slice(0, SPACE_AVATARS).map((user, i) => (
            <Avatar key={user?.id ?? i} picture={user?.profileImg} name={user?.firstname} fallback="P" size={20} />
          ))}
          {others > 0 && <span className="mention-card-more">+{others}</span>}
        </dd>
      </dl>
      <button type="button" className="mention-card-action" onClick={() => navigate(`/${space.id}`)}>
        {t('composer.open_space', 'Open Space')}
      </button>
    </div>
  );
}

function DocCard({ id }: { id: string }) {
  const { t } = useTranslation('global');
  const navigate = useNavigate();
  const { data } = useQuery<{ getWall: WallType | null }>(GET_WALL, { variables: { id }, fetchPolicy: 'cache-first' });
  const doc = data?.getWall;
  if (!doc) return null;
  const spaceId = doc.project?.id;
  return (
    <div className="mention-card" data-testid="mention-card" data-mention-type="doc">
      <CardHead mark={<BlFileText size={28} />} title={doc.title} />
      {spaceId && (
        <button type="button" className="mention-card-action" onClick={() => navigate(docPath(spaceId, doc.folder?.id, doc.id))}>
          {t('composer.open_doc', 'Open Doc')}
        </button>
      )}
    </div>
  );
}

/** Sizes on the card are in kilobytes with two decimals, whatever the size. */
export const kilobytes = (bytes: number | null | undefined) => `${((bytes ?? 0) / 1024).toFixed(2)} KB`;

function FileCard({ id }: { id: string }) {
  const { t } = useTranslation('global');
  const { data } = useQuery<{ getFile: ExtendedFile | null }>(GET_FILE, { variables: { file: id }, fetchPolicy: 'cache-first' });
  const { spaces } = useSpaceData();
  const { usersMap } = useUsers();
  const file = data?.getFile;
  if (!file) return null;
  const space = spaces.find((s) => s.id === file.project?.id);
  const author = file.author?.id ? usersMap.get(file.author.id) : undefined;
  return (
    <div className="mention-card" data-testid="mention-card" data-mention-type="file">
      <CardHead mark={<FileIcon type={file.type ?? undefined} size={28} />} title={file.name} sub={file.type} />
      <dl className="mention-card-facts">
        <dt>{t('composer.card_project', 'Project:')}</dt>
        <dd>{space?.name ?? ''}</dd>
        <dt>{t('composer.card_uploaded_by', 'Uploaded by:')}</dt>
        <dd className="mention-card-avatars">
          {author && <Avatar picture={author.profileImg} name={author.firstname} fallback="P" size={20} />}
          {fullName(author)}
        </dd>
        <dt>{t('composer.card_size', 'Size:')}</dt>
        <dd>{kilobytes(file.size)}</dd>
      </dl>
      <button type="button" className="mention-card-action" onClick={() => useDashboardStore.getState().setGallery(file.id)}>
        {t('composer.open_file', 'Open File')}
      </button>
    </div>
  );
}

/** What a mention's hover card shows: the entity named by the mention, once it is found. */
export function MentionCardContent({ type, id, label }: { type: MentionType; id?: string; label: string }) {
  const user = useMentionedUser(type === 'user' ? id : undefined, type === 'user' ? label : '\u0000');
  if (type === 'user') return user ? <UserCard user={user} /> : null;
  if (!id) return null;
  if (type === 'task') return <TaskCard id={id} />;
  if (type === 'space') return <SpaceCard id={id} />;
  if (type === 'doc') return <DocCard id={id} />;
  if (type === 'file') return <FileCard id={id} />;
  return null;
}

export const hasCard = (type: MentionType) => type !== 'ai';

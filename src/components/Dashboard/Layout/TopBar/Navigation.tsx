import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router-dom';
import type { User } from '@/js/types';
import { useSpaceData } from '@/hooks/spaces';
import { useParams } from '@/hooks/use-params-wrapper';
import { Avatar } from '../Avatar';
import { useRailChats, type KnownChat } from '../SideBar/use-rail-chats';

/** At most four small member avatars, then "+N". */
export function MemberStack({ users }: { users: readonly User[] }) {
  const seen = new Set<string>();
  const shown = users.filter((user) => {
    if (!user.id || seen.has(user.id) || !(user.profileImg || user.firstname)) return false;
    seen.add(user.id);
    return true;
  });
  const rest = shown.length - 4;
  return (
    <span className="bl-member-stack" data-testid="member-stack">
      {shown.slice(0, 4).map((user) => (
        <Avatar key={user.id} picture={user.profileImg} name={user.firstname} fallback="U" size={22} />
      ))}
      {rest > 0 && <span className="bl-member-more">+{rest}</span>}
    </span>
  );
}

/** The title area at the left of the top bar. */
export function Navigation() {
  const { t } = useTranslation('global');
  const navigate = useNavigate();
  const { project, chatid } = useParams();
  const { space } = useSpaceData({ projectId: project });
  const { findChat } = useRailChats();
  const chat = findChat(chatid);
  if (chat) return <ChatTitle chat={chat} />;
  if (!project && !chatid) {
    return (
      <div className="bl-title" data-testid="title-area">
        <span className="bl-tree-icon" aria-hidden="true">
          ◫
        </span>
        <span className="bl-title-name">{t('general.allspaces', 'All Spaces')}</span>
      </div>
    );
  }
  if (!space) return <div className="bl-title" data-testid="title-area" />;
  return (
    <div className="bl-title" data-testid="title-area">
      <button type="button" className="bl-title-button" onClick={() => navigate(`/${space.id}/`)}>
        {space.isPersonal ? (
          <span className="bl-tree-icon" aria-hidden="true">
            ☺
          </span>
        ) : (
          <Avatar picture={space.logo} name={space.name} fallback="P" color={space.color} size={24} square />
        )}
        <span className="bl-title-name" data-testid="title-name">
          {space.name}
        </span>
      </button>
      {!space.isPersonal && <MemberStack users={space.users ?? []} />}
    </div>
  );
}

function ChatTitle({ chat }: { chat: KnownChat }) {
  const navigate = useNavigate();
  const icon =
    chat.kind === 'ai' ? (
      <span className="bl-tree-icon" aria-hidden="true">
        ✦
      </span>
    ) : (
      <Avatar picture={chat.logo} name={chat.name} fallback="P" color={chat.color} size={24} square />
    );
  const name = (
    <span className="bl-title-name" data-testid="title-name">
      {chat.name}
    </span>
  );
  return (
    <div className="bl-title" data-testid="title-area">
      {chat.kind === 'project' ? (
        <button type="button" className="bl-title-button" onClick={() => navigate(`/${chat.id}`)}>
          {icon}
          {name}
        </button>
      ) : (
        <span className="bl-title-button">
          {icon}
          {name}
        </span>
      )}
      {chat.kind !== 'ai' && <MemberStack users={chat.users ?? []} />}
    </div>
  );
}

import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router-dom';
import type { User } from '@/js/types';
import { useSpaceData } from '@/hooks/spaces';
import { useParams } from '@/hooks/use-params-wrapper';
import { Avatar } from '../Avatar';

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
  const { project } = useParams();
  const { space } = useSpaceData({ projectId: project });
  if (!project) {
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

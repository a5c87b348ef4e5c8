import { useCallback, useState } from 'react';
import { useTeamCurrent } from '@/hooks/teams';
import { teamDisplayName } from '@/hooks/teams/team-address';
import { Menu } from '../Menu';
import { TeamSelectorContent } from '../Workspaces/TeamSelectorContent';
import { CreateButton } from './CreateButton';
import { NavigationMaster } from './NavigationMaster';
import { NavigationChat } from '@/components/Chats/NavigationChat';
import { panelContent, type PreviewKey } from '../../dashboard-route';
import { useParams } from '@/hooks/use-params-wrapper';

export interface SecondaryContentProps {
  preview: PreviewKey | null;
  pathname: string;
}

/** The 260 px panel: team name and "+", then the chat list or the space tree. */
export function SecondaryContent({ preview, pathname }: SecondaryContentProps) {
  const { team } = useTeamCurrent();
  const { category } = useParams();
  const [teamMenu, setTeamMenu] = useState(false);
  const closeTeamMenu = useCallback(() => setTeamMenu(false), []);
  const content = panelContent(preview, pathname, category);
  return (
    <div className="bl-secondary-inner">
      <header className="bl-secondary-header">
        <div className="bl-team-name-wrap">
          <button
            type="button"
            className="bl-team-name"
            data-testid="team-name"
            aria-haspopup="menu"
            onClick={() => setTeamMenu((value) => !value)}
          >
            {teamDisplayName(team?.name)}
          </button>
          <Menu open={teamMenu} onClose={closeTeamMenu} placement="right" label="Teams">
            <TeamSelectorContent onDone={closeTeamMenu} />
          </Menu>
        </div>
        <CreateButton />
      </header>
      <hr className="bl-divider" />
      <div className="bl-secondary-body">
        {content.kind === 'chat' ? (
          <NavigationChat />
        ) : (
          <NavigationMaster previewCategory={content.category} isPreview={preview !== null} />
        )}
      </div>
    </div>
  );
}

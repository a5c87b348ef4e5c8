import { useNavigate, useLocation } from 'react-router-dom';
import { useState } from 'react';
import type { SidebarThemeColors } from '@/js/types';
import { useDashboardStore } from '@/components/stores';
import { useSpaceData } from '@/hooks/spaces';
import { BlUserPlus } from '@/tessera';
import { loadDocsScreen } from '../../Mainscreen/loaders';
import { useParams } from '@/hooks/use-params-wrapper';
import { isChatPath, previewKeyFor, railActiveKey, railPath, secondaryPanelShown, type RailKey } from '../../dashboard-route';
import { Workspaces } from '../Workspaces/Workspaces';
import { GlobalTimerWidget } from './GlobalTimerWidget';
import { SecondaryContent } from './SecondaryContent';
import { SidebarIcon } from './SidebarIcon';
import { useHoverPreview } from './use-hover-preview';
import { useRailChats } from './use-rail-chats';
import { useNewAiChat } from '../use-new-ai-chat';
import { FileUploader } from '@/components/files/FileUploader';
import { Chats } from '@/components/Chats/Chats';
import { Call } from '../Call/Call';

const SCREEN_ENTRIES: Array<[RailKey, string]> = [
  ['overview', ''],
  ['tasks', 'tasks'],
  ['docs', 'docs'],
  ['files', 'files'],
  ['meets', 'meets'],
];

export const PANEL_WIDTH = 260;
export const RAIL_WIDTH = 62;

/** The icon rail and the secondary panel beside it (pinned) or over the content (overlay). */
export function SideBar({ themeColors }: { themeColors: SidebarThemeColors }) {
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const { project, category } = useParams();
  const { space } = useSpaceData({ projectId: project });
  const isSidebarActive = useDashboardStore((s) => s.isSidebarActive);
  const setIsSidebarActive = useDashboardStore((s) => s.setIsSidebarActive);
  const setModal = useDashboardStore((s) => s.setModal);
  const setChat = useDashboardStore((s) => s.setChat);
  const { latestChat, latestAiChat } = useRailChats();
  const newAiChat = useNewAiChat();
  const { preview, enterEntry, leaveEntries, leaveSidebar } = useHoverPreview();
  const [overlayVisible, setOverlayVisible] = useState(false);
  const active = railActiveKey(pathname, category);
  const showPanel = secondaryPanelShown(category);

  const openAskAi = () => {
    if (!latestAiChat) {
      void newAiChat();
    } else if (isChatPath(pathname)) {
      navigate(`/chats/${latestAiChat.id}?type=ai`);
    } else {
      setChat(latestAiChat.id);
    }
  };
  const openChats = () => navigate(latestChat ? `/chats/${latestChat.id}?type=all` : '/chats?type=all');

  const entry = (key: RailKey, onClick: () => void) => (
    <SidebarIcon
      key={key}
      entry={key}
      active={key === active}
      themeColors={themeColors}
      onClick={onClick}
      onPointerEnter={() => {
        enterEntry(previewKeyFor(key));
        if (key === 'docs') void loadDocsScreen();
      }}
    />
  );

  return (
    <aside
      className="bl-sidebar"
      data-pinned={isSidebarActive || undefined}
      onPointerLeave={() => {
        leaveSidebar();
        setOverlayVisible(false);
      }}
    >
      <div
        className="bl-rail"
        style={{
          width: RAIL_WIDTH,
          background: `linear-gradient(180deg, ${themeColors.gradient.from} 0%, ${themeColors.gradient.to} 100%)`,
        }}
      >
        <Workspaces themeColors={themeColors} />
        <div className="bl-rail-entries" onPointerEnter={() => setOverlayVisible(true)} onPointerLeave={leaveEntries}>
          {SCREEN_ENTRIES.map(([key, screen]) => entry(key, () => navigate(railPath(project, screen))))}
          <div className="bl-rail-separator" />
          {entry('askai', openAskAi)}
          <div className="bl-rail-separator" />
          {entry('chats', openChats)}
          <Chats onMouseEnter={() => enterEntry(previewKeyFor('quickchat'))} />
        </div>
        <Call />
        <div className="bl-rail-bottom">
          {!showPanel && <GlobalTimerWidget compact />}
          {project && space && !space.isPersonal && (
            <button
              type="button"
              className="bl-rail-action"
              aria-label="Invite"
              data-testid="sidebar-invite"
              style={{ color: themeColors.icon }}
              onClick={() => setModal('inviteUser', project)}
            >
              <BlUserPlus size={18} />
            </button>
          )}
          <button
            type="button"
            className="bl-rail-action"
            aria-label="Toggle panel"
            aria-pressed={isSidebarActive}
            data-testid="panel-toggle"
            style={{ color: themeColors.icon }}
            onClick={() => setIsSidebarActive(!isSidebarActive)}
          >
            ◧
          </button>
        </div>
      </div>
      {showPanel && (
        <div
          className="bl-secondary"
          data-testid="secondary-panel"
          data-mode={isSidebarActive ? 'pinned' : 'overlay'}
          style={{
            width: PANEL_WIDTH,
            background: themeColors.secondary,
            ['--sidebar-hover' as string]: themeColors.secondaryHover,
            ...(isSidebarActive
              ? {}
              : {
                  position: 'absolute',
                  left: RAIL_WIDTH,
                  top: 0,
                  bottom: 0,
                  zIndex: 20,
                  opacity: overlayVisible ? 1 : 0,
                  pointerEvents: overlayVisible ? 'auto' : 'none',
                  transition: 'opacity 200ms',
                }),
          }}
        >
          <GlobalTimerWidget />
          <SecondaryContent preview={preview} pathname={pathname} />
        </div>
      )}
      {/* Outside the panel: the upload input must exist on every screen, the panel does not. */}
      <FileUploader />
    </aside>
  );
}

import { useCallback, useState } from 'react';
import type { SidebarThemeColors } from '@/js/types';
import { useTeamCurrent } from '@/hooks/teams';
import { Menu } from '../Menu';
import { ProductLogo } from './ProductLogo';
import { TeamSelectorContent } from './TeamSelectorContent';

/** The team logo at the top of the rail; it opens the team selector. */
export function Workspaces({ themeColors }: { themeColors: SidebarThemeColors }) {
  const { team } = useTeamCurrent();
  const [open, setOpen] = useState(false);
  const close = useCallback(() => setOpen(false), []);
  return (
    <div className="bl-workspaces">
      <button
        type="button"
        className="bl-rail-logo"
        aria-label="Teams"
        aria-haspopup="menu"
        style={{ color: themeColors.icon }}
        onClick={() => setOpen((value) => !value)}
      >
        {team?.logo ? <img src={team.logo} alt="" style={{ height: 28, maxWidth: 42, objectFit: 'contain' }} /> : <ProductLogo />}
      </button>
      <Menu open={open} onClose={close} placement="right" label="Teams">
        <TeamSelectorContent onDone={close} />
      </Menu>
    </div>
  );
}

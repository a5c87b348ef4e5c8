import type { ReactNode } from 'react';
import { useSubscriptions } from '@/hooks/use-subscriptions';
import { useCurrentUser } from '@/hooks/users';
import { SideBar } from './SideBar/SideBar';
import { SlideBar } from './SlideBar/SlideBar';
import { TopBar } from './TopBar/TopBar';
import { themeColorsFor, themeCssVariables } from './theme';
import './layout.css';

/** The frame around every dashboard screen. */
export function Layout({ children }: { children: ReactNode }) {
  useSubscriptions();
  const { user } = useCurrentUser();
  const colors = themeColorsFor(user);
  return (
    <div
      className="bl-dashboard"
      data-testid="dashboard-layout"
      data-sidebar-theme={user?.theme ?? 'default'}
      style={{ ...themeCssVariables(colors), background: colors.secondary }}
    >
      <SideBar themeColors={colors} />
      <div className="bl-main-card">
        <TopBar />
        <div className="bl-main-row">
          <div className="bl-screen">{children}</div>
          <SlideBar />
        </div>
      </div>
    </div>
  );
}

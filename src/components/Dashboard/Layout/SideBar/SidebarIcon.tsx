import { useTranslation } from 'react-i18next';
import type { SidebarThemeColors } from '@/js/types';
import type { RailKey } from '../../dashboard-route';

export const SIDEBAR_LABELS: Record<RailKey, string> = {
  overview: 'sidebar.home',
  tasks: 'sidebar.tasks',
  docs: 'sidebar.docs',
  files: 'sidebar.files',
  meets: 'sidebar.meets',
  askai: 'sidebar.askai',
  chats: 'sidebar.chats',
};

export const SIDEBAR_ACCENTS: Record<RailKey, [from: string, to: string]> = {
  overview: ['#05D677', '#04995f'],
  tasks: ['#FFB400', '#CC9100'],
  docs: ['#0fc8ef', '#0894b0'],
  files: ['#ff4570', '#cc1a45'],
  meets: ['#0fc8ef', '#0894b0'],
  askai: ['#b78cff', '#7c5cdb'],
  chats: ['#05D677', '#04995f'],
};

const GLYPHS: Record<RailKey, string> = {
  overview: '⌂',
  tasks: '☑',
  docs: '▤',
  files: '▦',
  meets: '▶',
  askai: '✦',
  chats: '✉',
};

function fallbackLabel(key: RailKey): string {
  return key === 'overview' ? 'Home' : key.charAt(0).toUpperCase() + key.slice(1);
}

export interface SidebarIconProps {
  entry: RailKey;
  active: boolean;
  themeColors: SidebarThemeColors;
  onClick(): void;
  onPointerEnter(): void;
}

export function SidebarIcon({ entry, active, themeColors, onClick, onPointerEnter }: SidebarIconProps) {
  const { t } = useTranslation('global');
  const label = t(SIDEBAR_LABELS[entry], { defaultValue: entry === 'askai' ? 'Ask AI' : fallbackLabel(entry) });
  const [from, to] = SIDEBAR_ACCENTS[entry];
  return (
    <button
      type="button"
      className="bl-rail-entry"
      data-rail={entry}
      data-active={active || undefined}
      aria-current={active ? 'page' : undefined}
      style={{ background: active ? themeColors.active : undefined, color: themeColors.icon }}
      onClick={onClick}
      onPointerEnter={onPointerEnter}
    >
      <span
        className="bl-rail-glyph"
        aria-hidden="true"
        style={{ background: active ? `linear-gradient(135deg, ${from}, ${to})` : undefined }}
      >
        {GLYPHS[entry]}
      </span>
      <span className="bl-rail-label" style={{ fontWeight: active ? 600 : 400 }}>
        {label}
      </span>
    </button>
  );
}

import { lineIcon, type BlIconProps } from '@/tessera/icons/icons';

/** The few line icons of the call controls, drawn at the current text colour, 20 px unless told. */
function callIcon(name: string, d: string) {
  const Icon = lineIcon(name, <path d={d} />);
  return ({ size = 20, ...rest }: BlIconProps) => <Icon size={size} {...rest} />;
}

export const MicIcon = callIcon('mic', 'M12 3a3 3 0 0 0-3 3v6a3 3 0 0 0 6 0V6a3 3 0 0 0-3-3zM5 11a7 7 0 0 0 14 0M12 18v3');
export const CameraIcon = callIcon('camera', 'M3 7h12v10H3zM15 10l6-3v10l-6-3');
export const ScreenIcon = callIcon('screen', 'M3 4h18v12H3zM8 20h8M12 16v4');
export const SettingsIcon = callIcon('settings', 'M12 9a3 3 0 1 0 0 6 3 3 0 0 0 0-6zM4 12h2M18 12h2M12 4v2M12 18v2');
export const LeaveIcon = callIcon('leave', 'M3 14c5-5 13-5 18 0l-3 3-3-2v-3a9 9 0 0 0-6 0v3l-3 2z');
export const ChevronIcon = callIcon('chevron', 'M6 9l6 6 6-6');
export const CheckIcon = callIcon('check', 'M5 12l5 5L20 7');

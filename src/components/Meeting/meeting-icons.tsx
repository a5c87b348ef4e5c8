/** The few line icons of the call controls, drawn at the current text colour. */
interface IconProps {
  size?: number;
}

function Icon({ size = 20, d }: IconProps & { d: string }) {
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={2}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
    >
      <path d={d} />
    </svg>
  );
}

export const MicIcon = (p: IconProps) => (
  <Icon {...p} d="M12 3a3 3 0 0 0-3 3v6a3 3 0 0 0 6 0V6a3 3 0 0 0-3-3zM5 11a7 7 0 0 0 14 0M12 18v3" />
);
export const CameraIcon = (p: IconProps) => <Icon {...p} d="M3 7h12v10H3zM15 10l6-3v10l-6-3" />;
export const ScreenIcon = (p: IconProps) => <Icon {...p} d="M3 4h18v12H3zM8 20h8M12 16v4" />;
export const SettingsIcon = (p: IconProps) => (
  <Icon {...p} d="M12 9a3 3 0 1 0 0 6 3 3 0 0 0 0-6zM4 12h2M18 12h2M12 4v2M12 18v2" />
);
export const LeaveIcon = (p: IconProps) => <Icon {...p} d="M3 14c5-5 13-5 18 0l-3 3-3-2v-3a9 9 0 0 0-6 0v3l-3 2z" />;
export const ChevronIcon = (p: IconProps) => <Icon {...p} d="M6 9l6 6 6-6" />;
export const CheckIcon = (p: IconProps) => <Icon {...p} d="M5 12l5 5L20 7" />;

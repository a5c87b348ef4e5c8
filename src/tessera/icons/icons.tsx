import type { ReactNode, SVGProps } from 'react';

export interface BlIconProps extends Omit<SVGProps<SVGSVGElement>, 'children'> {
  /** Width and height in pixels. */
  size?: number;
}

/**
 * A line icon on a 24-unit grid, drawn in the current text colour. Drawn rather than taken
 * from a font: emoji and symbol fonts differ between systems, and a missing one shows boxes.
 */
export function lineIcon(name: string, shape: ReactNode) {
  function Icon({ size = 16, ...rest }: BlIconProps) {
    return (
      <svg
        xmlns="http://www.w3.org/2000/svg"
        viewBox="0 0 24 24"
        width={size}
        height={size}
        fill="none"
        stroke="currentColor"
        strokeWidth={2}
        strokeLinecap="round"
        strokeLinejoin="round"
        aria-hidden="true"
        focusable="false"
        data-icon={name}
        {...rest}
      >
        {shape}
      </svg>
    );
  }
  Icon.displayName = name;
  return Icon;
}

export const BlUserPlus = lineIcon(
  'blUserPlus',
  <>
    <circle cx="9" cy="8" r="4" />
    <path d="M2 21v-1a6 6 0 0 1 6-6h2a6 6 0 0 1 6 6v1" />
    <path d="M19 8v6M16 11h6" />
  </>,
);

export const BlImage = lineIcon(
  'blImage',
  <>
    <rect x="3" y="4" width="18" height="16" rx="2" />
    <circle cx="8.5" cy="9.5" r="1.5" />
    <path d="M21 16l-5-5-9 9" />
  </>,
);

export const BlPaperclip = lineIcon(
  'blPaperclip',
  <path d="M20.5 11.5l-8.4 8.4a5 5 0 0 1-7-7l8.9-8.9a3.3 3.3 0 0 1 4.7 4.7l-8.9 8.9a1.7 1.7 0 0 1-2.4-2.4l8.1-8.1" />,
);

export const BlChat = lineIcon('blChat', <path d="M21 12a8 8 0 0 1-11.7 7.1L4 20.5l1.4-5A8 8 0 1 1 21 12z" />);

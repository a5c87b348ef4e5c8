import type { ReactNode } from 'react';
import { circle, polygon, roundedRect, type Outline } from './geometry';

export interface LoadingShape {
  label: string;
  /** Colour of the outlines and of the label (the logo's label keeps the text colour). */
  color: string;
  /** Second outline's colour when it differs from `color`; BACKGROUND cuts it out of the first. */
  secondColor?: string;
  /** Colour of the detail layer (`currentColor` inside it); the shape's colour by default. */
  detailColor?: string;
  outlines: readonly [Outline, Outline];
  detail?: ReactNode;
  isLogo?: boolean;
}

/** Stands for the loading screen's background, so an outline reads as a hole in the other. */
export const BACKGROUND = 'background';

export const LOGO_HOLD_MS = 1000;
export const SHAPE_HOLD_MS = 600;

export const LOADING_SHAPES: readonly LoadingShape[] = [
  {
    label: 'Brisklane',
    color: '#FCB504',
    isLogo: true,
    outlines: [roundedRect(3, 3, 18, 18, 5), polygon([8, 7], [17, 7], [15, 17], [6, 17])],
  },
  {
    label: 'Tasks',
    color: '#FCB504',
    secondColor: BACKGROUND,
    outlines: [roundedRect(4, 4, 16, 16, 4), polygon([7.5, 12], [9, 10.5], [11, 12.5], [15.5, 8], [17, 9.5], [11, 15.5])],
  },
  {
    label: 'Docs',
    color: '#0AC9EF',
    secondColor: BACKGROUND,
    detailColor: BACKGROUND,
    outlines: [polygon([6, 3], [14, 3], [19, 8], [19, 21], [6, 21]), polygon([14, 3], [19, 8], [14, 8])],
    detail: (
      <g stroke="currentColor" strokeWidth="1.4" strokeLinecap="round" opacity="0.9">
        <line x1="9" y1="12.5" x2="16" y2="12.5" />
        <line x1="9" y1="16" x2="14" y2="16" />
      </g>
    ),
  },
  {
    label: 'Chats',
    color: '#05D6A2',
    secondColor: BACKGROUND,
    outlines: [polygon([4, 6], [20, 6], [20, 17], [11, 17], [6.5, 20.5], [7, 17], [4, 17]), roundedRect(7.5, 10.5, 9, 2, 1)],
    detail: (
      <g fill="currentColor">
        <circle cx="8.5" cy="11.5" r="1.1" />
        <circle cx="12" cy="11.5" r="1.1" />
        <circle cx="15.5" cy="11.5" r="1.1" />
      </g>
    ),
  },
  {
    label: 'Files',
    color: '#FD3F67',
    secondColor: BACKGROUND,
    outlines: [polygon([3, 6], [10, 6], [12, 8], [21, 8], [21, 19], [3, 19]), polygon([3, 10], [21, 10], [21, 11], [3, 11])],
  },
  {
    label: 'Meets',
    color: '#0AC9EF',
    outlines: [roundedRect(3, 7, 13, 10, 2.5), polygon([17, 11], [21, 8], [21, 16], [17, 13])],
  },
  {
    label: 'AI',
    color: '#FCB504',
    secondColor: '#FD3F67',
    outlines: [circle(8, 8, 3.6), circle(16, 8, 3.6)],
    detail: (
      <g>
        <circle cx="8" cy="16" r="3.6" fill="#05D6A2" />
        <circle cx="16" cy="16" r="3.6" fill="#0AC9EF" />
      </g>
    ),
  },
];

/** The full-colour logo drawn over the morphing shape while the logo step shows. */
export function LogoOverlay() {
  return (
    <g>
      <rect x="3" y="3" width="18" height="18" rx="5" fill="#FCB504" />
      <path d="M8 7h9l-.6 3H7.4z" fill="#FD3F67" />
      <path d="M7.2 11h9l-.6 3H6.6z" fill="#05D6A2" />
      <path d="M6.4 15h9l-.4 2H6z" fill="#0AC9EF" />
    </g>
  );
}

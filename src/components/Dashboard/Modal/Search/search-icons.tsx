import { lineIcon } from '@/tessera/icons/icons';

export const BlSearch = lineIcon(
  'blSearch',
  <>
    <circle cx="11" cy="11" r="7" />
    <path d="m20 20-3.5-3.5" />
  </>,
);
export const BlCheckCircle = lineIcon(
  'blCheckCircle',
  <>
    <circle cx="12" cy="12" r="9" />
    <path d="m8 12 3 3 5-6" />
  </>,
);
export const BlDocument = lineIcon(
  'blDocument',
  <>
    <path d="M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z" />
    <path d="M14 3v5h5M9 13h6M9 17h6" />
  </>,
);
export const BlSheet = lineIcon(
  'blSheet',
  <>
    <rect x="4" y="3" width="16" height="18" rx="2" />
    <path d="M4 9h16M4 15h16M10 3v18" />
  </>,
);
export const BlSlides = lineIcon(
  'blSlides',
  <>
    <rect x="3" y="5" width="18" height="13" rx="2" />
    <path d="M12 18v3M8 21h8" />
  </>,
);
export const BlLink = lineIcon(
  'blLink',
  <>
    <path d="M10 14a4 4 0 0 0 5.7 0l3-3a4 4 0 0 0-5.7-5.7l-1 1" />
    <path d="M14 10a4 4 0 0 0-5.7 0l-3 3a4 4 0 0 0 5.7 5.7l1-1" />
  </>,
);
export const BlFolder = lineIcon(
  'blFolder',
  <path d="M3 7a2 2 0 0 1 2-2h4l2 2h8a2 2 0 0 1 2 2v8a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z" />,
);

import { lineIcon } from './icons';

// Icons of files, folders and their actions.

export const BlUpload = lineIcon('blUpload', <path d="M12 16V4M7 9l5-5 5 5M4 16v3a1 1 0 0 0 1 1h14a1 1 0 0 0 1-1v-3" />);
export const BlDownload = lineIcon('blDownload', <path d="M12 4v12M7 11l5 5 5-5M4 16v3a1 1 0 0 0 1 1h14a1 1 0 0 0 1-1v-3" />);
export const BlFolder = lineIcon(
  'blFolder',
  <path d="M3 7a2 2 0 0 1 2-2h4l2 2h8a2 2 0 0 1 2 2v8a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z" />,
);
export const BlFile = lineIcon(
  'blFile',
  <>
    <path d="M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z" />
    <path d="M14 3v5h5" />
  </>,
);
export const BlVideo = lineIcon(
  'blVideo',
  <>
    <rect x="3" y="6" width="13" height="12" rx="2" />
    <path d="M16 10l5-3v10l-5-3" />
  </>,
);
export const BlFilePdf = lineIcon(
  'blFilePdf',
  <>
    <path d="M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z" />
    <path d="M14 3v5h5M8 15h2a1.5 1.5 0 0 0 0-3H8v5" />
  </>,
);
export const BlFileText = lineIcon(
  'blFileText',
  <>
    <path d="M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z" />
    <path d="M14 3v5h5M9 13h6M9 17h6" />
  </>,
);
export const BlFileSheet = lineIcon(
  'blFileSheet',
  <>
    <path d="M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z" />
    <path d="M14 3v5h5M8 12h8v6H8zM12 12v6M8 15h8" />
  </>,
);
export const BlLink = lineIcon(
  'blLink',
  <path d="M10 14a4 4 0 0 0 5.7 0l3-3a4 4 0 0 0-5.7-5.7l-1 1M14 10a4 4 0 0 0-5.7 0l-3 3a4 4 0 0 0 5.7 5.7l1-1" />,
);
export const BlMore = lineIcon(
  'blMore',
  <>
    <circle cx="5" cy="12" r="1" />
    <circle cx="12" cy="12" r="1" />
    <circle cx="19" cy="12" r="1" />
  </>,
);
export const BlChevronDown = lineIcon('blChevronDown', <path d="M6 9l6 6 6-6" />);
export const BlChevronLeft = lineIcon('blChevronLeft', <path d="M15 6l-6 6 6 6" />);
export const BlChevronRight = lineIcon('blChevronRight', <path d="M9 6l6 6-6 6" />);
export const BlClose = lineIcon('blClose', <path d="M6 6l12 12M18 6L6 18" />);
export const BlPlus = lineIcon('blPlus', <path d="M12 5v14M5 12h14" />);
export const BlGrid = lineIcon(
  'blGrid',
  <>
    <rect x="4" y="4" width="7" height="7" rx="1" />
    <rect x="13" y="4" width="7" height="7" rx="1" />
    <rect x="4" y="13" width="7" height="7" rx="1" />
    <rect x="13" y="13" width="7" height="7" rx="1" />
  </>,
);
export const BlList = lineIcon('blList', <path d="M8 6h12M8 12h12M8 18h12M4 6h.01M4 12h.01M4 18h.01" />);
export const BlCamera = lineIcon(
  'blCamera',
  <>
    <path d="M4 8h3l2-3h6l2 3h3a1 1 0 0 1 1 1v10a1 1 0 0 1-1 1H4a1 1 0 0 1-1-1V9a1 1 0 0 1 1-1z" />
    <circle cx="12" cy="13" r="3.5" />
  </>,
);
export const BlMonitor = lineIcon(
  'blMonitor',
  <>
    <rect x="3" y="4" width="18" height="12" rx="2" />
    <path d="M8 20h8M12 16v4" />
  </>,
);
export const BlSettings = lineIcon(
  'blSettings',
  <>
    <circle cx="12" cy="12" r="3" />
    <path d="M12 2v3M12 19v3M4.2 4.2l2.1 2.1M17.7 17.7l2.1 2.1M2 12h3M19 12h3M4.2 19.8l2.1-2.1M17.7 6.3l2.1-2.1" />
  </>,
);

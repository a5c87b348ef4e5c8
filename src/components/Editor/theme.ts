import type { Theme } from '@blocknote/mantine';
import { lightDefaultTheme } from '@blocknote/mantine';

const highlight = (color: string) => ({ text: color, background: `${color}F2` });

/** The editor's look, shared with the read-only view of public documents. */
export const THEME: Theme = {
  ...lightDefaultTheme,
  fontFamily: 'Inter, sans-serif',
  colors: {
    ...lightDefaultTheme.colors,
    editor: { text: 'var(--text-1)', background: 'var(--bg-1)' },
    menu: { text: 'var(--text-1)', background: 'var(--bg-1)' },
    highlights: {
      blue: highlight('#3367D1'),
      green: highlight('#55DD99'),
      red: highlight('#FF5C5C'),
      yellow: highlight('#FECD1A'),
      purple: highlight('#c26edc'),
      orange: highlight('#d9730d'),
      gray: highlight('#d5e1e4'),
      pink: highlight('#ad1a72'),
      brown: highlight('#64473a'),
    },
  },
};

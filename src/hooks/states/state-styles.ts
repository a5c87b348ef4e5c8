export type StateIconKind = 'empty' | 'half' | 'check' | 'filled' | 'cancel';

export interface StateStyle {
  stroke: string;
  fill: string | null;
  kind: StateIconKind;
}

/** Icons 1 to 12 of a column, by index. */
export const STATE_STYLES: Readonly<Record<number, StateStyle>> = {
  1: { stroke: '#9aafb4', fill: null, kind: 'empty' },
  2: { stroke: '#47a1ed', fill: '#47a1ed', kind: 'half' },
  3: { stroke: '#fcb504', fill: '#fcb504', kind: 'half' },
  4: { stroke: '#05d677', fill: '#05d677', kind: 'check' },
  5: { stroke: '#47a1ed', fill: '#47a1ed', kind: 'check' },
  6: { stroke: '#d5e1e4', fill: null, kind: 'empty' },
  7: { stroke: '#05d677', fill: '#05d677', kind: 'filled' },
  8: { stroke: '#47a1ed', fill: '#47a1ed', kind: 'filled' },
  9: { stroke: '#9aafb4', fill: '#9aafb4', kind: 'cancel' },
  10: { stroke: '#ff3d67', fill: '#ff3d67', kind: 'filled' },
  11: { stroke: '#ffcc4c', fill: '#ffcc4c', kind: 'check' },
  12: { stroke: '#1b79df', fill: '#1b79df', kind: 'check' },
};

export const FALLBACK_STATE_ICON = 6;
/** The icons offered by the icon picker, in its order. */
export const PICKER_STATE_ICONS = [1, 3, 4, 5, 7, 9] as const;

export function stateStyle(icon: number | null | undefined): StateStyle {
  return (typeof icon === 'number' && STATE_STYLES[icon]) || STATE_STYLES[FALLBACK_STATE_ICON];
}

/** The picture of a state shown in the delete dialog. */
export function statePicture(icon: number | null | undefined): string {
  const index = typeof icon === 'number' && STATE_STYLES[icon] ? icon : FALLBACK_STATE_ICON;
  return `/images/basiced/IconDefined${index}.png`;
}

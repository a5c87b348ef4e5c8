import { describe, expect, it, vi } from 'vitest';
import {
  colorsIcon,
  getSidebarThemeColors,
  getStateSetting,
  getTagColor,
  mapCategory,
  mapChatType,
  rcolor,
  rcolorTags,
  RANDOM_COLORS,
  TAG_BACKGROUND_COLORS,
  TAG_TEXT_COLORS,
  type Setting,
} from './index';

describe('getStateSetting', () => {
  it.each([
    ['darkmode', false],
    ['consults', false],
    ['brisklaners', false],
    ['task-updates', false],
    ['desktop_mention', true],
    ['email', true],
  ])('defaults %s to %s when never stored', (name, active) => {
    expect(getStateSetting([], name)).toEqual({ name, active });
    expect(getStateSetting(null, name).active).toBe(active);
  });

  it('prefers the stored setting over the default, either way', () => {
    const settings: Setting[] = [
      { id: '1', name: 'darkmode', active: true },
      { id: '2', name: 'desktop_mention', active: false },
    ];
    expect(getStateSetting(settings, 'darkmode')).toBe(settings[0]);
    expect(getStateSetting(settings, 'desktop_mention').active).toBe(false);
  });
});

describe('colour palettes', () => {
  it.each([
    [1, '#fb8c72'],
    [12, '#1b79df'],
    [0, '#d5e1e4'],
    [13, '#d5e1e4'],
    [2.5, '#d5e1e4'],
    [null, '#d5e1e4'],
  ])('colorsIcon(%s) is %s', (icon, colour) => {
    expect(colorsIcon(icon)).toBe(colour);
  });

  it('pairs every tag background with the text colour at the same index', () => {
    TAG_BACKGROUND_COLORS.forEach((background, i) => {
      expect(getTagColor(background)).toBe(TAG_TEXT_COLORS[i]);
    });
    expect(getTagColor('#eeebff')).toBe('#3251DF');
    expect(getTagColor('#123456')).toBe('#09323Ade');
    expect(getTagColor(undefined)).toBe('#09323Ade');
  });

  it('picks random colours from the whole palette, ends included', () => {
    vi.spyOn(Math, 'random').mockReturnValue(0.999999);
    expect(rcolor()).toBe(RANDOM_COLORS[RANDOM_COLORS.length - 1]);
    expect(rcolorTags()).toBe('#FFF5E6');
    vi.spyOn(Math, 'random').mockReturnValue(0);
    expect(rcolor()).toBe('#FB8C72');
    expect(rcolorTags()).toBe('#EEEBFF');
  });
});

describe('getSidebarThemeColors', () => {
  it('falls back to Stone Grey for unknown ids, inherited keys included', () => {
    for (const id of ['nosuchtheme', undefined, null, '', 'toString', '__proto__']) {
      expect(getSidebarThemeColors(id, true)).toMatchObject({
        main: '#3F3F46',
        gradient: { from: '#3F3F46', to: '#52525B' },
        secondary: '#27272A',
        secondaryHover: '#3F3F46',
      });
    }
  });

  it('gives the secondary pair and icon colour of the current mode', () => {
    const light = getSidebarThemeColors('rose', false);
    const dark = getSidebarThemeColors('rose', true);
    expect(light).toMatchObject({ main: '#9D174D', secondary: '#FDF2F8', secondaryHover: '#FCE7F3' });
    expect(dark).toMatchObject({ main: '#9D174D', secondary: '#6B0F35', secondaryHover: '#9D174D' });
    expect(light.hover).toBe('rgba(255, 255, 255, 0.15)');
    expect(light.active).toBe('rgba(255, 255, 255, 0.25)');
    expect(light.icon).not.toBe(dark.icon);
  });
});

describe('chat and category maps', () => {
  it.each([
    ['space', 'project'],
    ['project', 'project'],
    ['task', 'task'],
    ['private', 'privat'],
    ['ai', 'ai'],
    ['meetingroom', 'meetingroom'],
  ] as const)('mapChatType(%s) is %s', (kind, argument) => {
    expect(mapChatType(kind)).toBe(argument);
  });

  it('titles dashboard categories and treats anything else as the overview', () => {
    expect(mapCategory('tasks').title).toBe('All Tasks');
    expect(mapCategory('meets').title).toBe('All Meets');
    expect(mapCategory(undefined).title).toBe('All Overviews');
    expect(mapCategory('toString').title).toBe('All Overviews');
  });
});

import { describe, expect, it } from 'vitest';
import type { Project, Task, User, WallType } from '@/js/types';
import {
  createMentionItems,
  filterAndLimitMentionItems,
  getMentionMenuItems,
  insertMention,
  type MentionItem,
} from './mention-items';

const user = (id: string, firstname: string, lastname = 'Lee'): User =>
  ({ id, firstname, lastname, email: `${id}@x.test` }) as User;
const people = ['Jo', 'Joan', 'Jon', 'Jody', 'Joel', 'Josh'].map((name, i) => user(`u${i}`, name));

describe('createMentionItems', () => {
  it('lists what can be named, in order, with the subtext each kind shows', () => {
    const spaces = [
      { id: 's1', name: 'Launch', users: [{ id: 'u0' }, { id: 'u1' }] },
      { id: 'p', name: 'Personal', isPersonal: true },
    ] as Project[];
    const items = createMentionItems(
      [user('u0', 'Ann'), { id: 'nameless', firstname: 'Solo' } as User],
      [{ id: 't1', name: 'Ship it', idCode: 'LA-1' }, { id: 't2', name: 'Plan', project: { id: 's1' } }, { id: 't3' }] as Task[],
      spaces,
      [
        { id: 'd1', title: 'Notes', project: { id: 's1' } },
        { id: 'd2', title: '' },
      ] as WallType[],
      [{ id: 'f1', name: 'a.pdf', type: 'application/pdf' }] as never[],
    );
    expect(items.map((item) => [item.type, item.title, item.subtext])).toEqual([
      ['user', 'Ann Lee', 'u0@x.test'],
      ['task', 'Ship it', 'LA-1'],
      ['task', 'Plan', 'Launch'],
      ['space', 'Launch', '2 members'],
      ['doc', 'Notes', 'Launch'],
      ['file', 'a.pdf', 'application/pdf'],
    ]);
  });
});

describe('mention menus', () => {
  const items = createMentionItems(people, [{ id: 't1', name: 'Join the call' }] as Task[], [], [
    { id: 'd1', title: 'Jolly doc' },
  ] as WallType[]);
  const titles = (list: MentionItem[]) => list.map((item) => item.title);

  it.each([
    ['people with Brain: Brain first and never cut, three people', 'user', true, '', ['Brain', 'Jo Lee', 'Joan Lee', 'Jon Lee']],
    ['people without Brain', 'user', false, 'jos', ['Josh Lee']],
    ['content: groups in order of first appearance', 'content', true, 'jo', ['Join the call', 'Jolly doc']],
    ['no match', 'user', true, 'zz', []],
    ['case does not matter', 'user', false, 'JOE', ['Joel Lee']],
  ] as const)('%s', (_, filter, brain, query, expected) => {
    expect(titles(filterAndLimitMentionItems(getMentionMenuItems(items, filter, brain), query))).toEqual(expected);
  });
});

describe('insertMention', () => {
  const text = (value: string) => ({ type: 'text', text: value, styles: {} });
  const mention = { type: 'mention', props: { type: 'user', id: 'u1', label: 'Jo Lee' } };
  it.each([
    ['the query goes with its trigger', [text('Hello @jo')], [text('Hello '), mention, text(' ')]],
    ['the later trigger is cut', [text('a#b @c')], [text('a#b '), mention, text(' ')]],
    ['a trigger alone leaves nothing before', [text('@jo')], [mention, text(' ')]],
    [
      'items after the trigger stay',
      [text('x @j'), { type: 'link', href: 'h', content: [] }],
      [text('x '), { type: 'link', href: 'h', content: [] }, mention, text(' ')],
    ],
  ])('%s', (_, content, expected) => {
    expect(insertMention(content, { id: 'u1', title: 'Jo Lee', type: 'user' })).toEqual(expected);
  });

  it('types Brain as plain text', () => {
    expect(insertMention([text('Ask @br')], { id: 'brain', title: 'Brain', type: 'ai' })).toEqual([
      text('Ask '),
      text('@brain '),
    ]);
  });
});

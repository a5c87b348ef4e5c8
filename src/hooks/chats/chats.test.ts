import { describe, expect, it } from 'vitest';
import { buildChatItems, convertToChatItem, sortByLastMessage, type ChatItemOptions, type RawChat } from './chat-items';
import { countUnread } from './unread';
import { planMessageEvent, authorName, chatIdOf } from './message-event';
import { bodyToPlainText } from './block-text';
import { setNotificationFavicon, titleForUnread } from './unread-signals';
import { badgeLabel, filterChats, unreadByKind } from '@/components/Chats/chat-filters';
import { clockTime, dayLabel, lastReplyWhen, startsNewDay } from '@/components/Chats/message-times';
import { displayedMessages, threadReplies } from './use-messages-data';
import type { Message } from '@/js/types';
import { previewMessage, previewsOfChat, withProgress } from './upload-previews';

const options: ChatItemOptions = {
  aiChatName: (date) => `AI Chat ${date ?? ''}`,
  meetingName: (name) => `Meeting with ${name ?? ''}`,
};
const at = (hour: number) => `2026-03-01T${String(hour).padStart(2, '0')}:00:00.000Z`;
const rec = (typename: string, id: string, extra: Partial<RawChat> = {}): RawChat => ({
  __typename: typename,
  id,
  name: id,
  ...extra,
});

describe('chat list', () => {
  const sources = {
    privats: [rec('Privat', 'dm', { lastMessage: at(9), unread: 2 })],
    spaces: [
      rec('Project', 'personal', { isPersonal: true, lastMessage: at(23) }),
      rec('Project', 'space', { lastMessage: at(9) }),
    ],
    tasks: [
      rec('Task', 'task-no-chat', { createdAt: at(5), lastMessage: at(5) }),
      rec('Task', 'task', { createdAt: at(5), lastMessage: at(12), stateProject: { icon: 2 } }),
    ],
    ai: [rec('ConversationAi', 'ai', { name: null, createdAt: at(9) })],
    meetingrooms: [rec('Meetingroom', 'room', { name: null, lastMessage: at(9), unread: 4, author: { firstname: 'Ada' } })],
  };

  it('merges the five kinds newest first; equal times keep private, space, task, AI, room order', () => {
    const chats = sortByLastMessage(buildChatItems(sources, options));
    expect(chats.map((c) => c.id)).toEqual(['task', 'dm', 'space', 'ai', 'room']);
  });

  it.each([
    ['the personal space is never a chat', 'personal', undefined],
    ['a task whose last message is its creation is not a chat', 'task-no-chat', undefined],
    ['task chats take the colour of their state icon', 'task', { color: '#0ac9ef', type: 'task' }],
    ['unnamed AI chats are named by their date', 'ai', { name: `AI Chat ${at(9)}`, unread: 0, lastMessage: at(9) }],
    ['meeting rooms are named after their author and show no unread', 'room', { name: 'Meeting with Ada', unread: 0 }],
  ])('%s', (_, id, expected) => {
    const chat = buildChatItems(sources, options).find((c) => c.id === id);
    if (expected === undefined) expect(chat).toBeUndefined();
    else expect(chat).toMatchObject(expected);
  });

  it('puts chats without a last message last', () => {
    const chats = sortByLastMessage([{ id: 'none' }, { id: 'old', lastMessage: at(1) }, { id: 'new', lastMessage: at(2) }]);
    expect(chats.map((c) => c.id)).toEqual(['new', 'old', 'none']);
  });

  it('converts cached records by type name, and nothing for no record', () => {
    expect(convertToChatItem(rec('Privat', 'p'), options)?.type).toBe('private');
    expect(convertToChatItem(rec('Project', 's'), options)?.type).toBe('space');
    expect(convertToChatItem(rec('Meetingroom', 'm', { name: '', author: { firstname: 'Bo' } }), options)?.name).toBe(
      'Meeting with Bo',
    );
    expect(convertToChatItem({ id: 'x' }, options)).toMatchObject({ type: 'ai', isOptimistic: true });
    expect(convertToChatItem(null, options)).toBeNull();
  });

  it('badges kinds by their unread sum, capped at "99+", and filters by the selected kinds', () => {
    const chats = [
      ...Array.from({ length: 150 }, (_, i) => ({ id: `p${i}`, name: '', type: 'private' as const, unread: 1 })),
      { id: 'r', name: '', type: 'meetingroom' as const, unread: 3 },
    ];
    const perKind = unreadByKind(chats);
    expect(badgeLabel(perKind.private)).toBe('99+');
    expect(badgeLabel(perKind.meetingroom)).toBeNull();
    expect(filterChats(chats, new Set(['meetingroom'])).map((c) => c.id)).toEqual(['r']);
    expect(filterChats(chats, new Set())).toHaveLength(151);
  });
});

describe('total unread figure', () => {
  const seen = { lastMessage: at(9), updated: at(10) };
  const news = { lastMessage: at(11), updated: at(10) };
  it.each([
    ['nothing new', [{ id: 'a', ...seen }], [], [], null, 0],
    ['a private chat with news counts once, however many messages', [{ id: 'a', ...news, unread: 150 }], [], [], null, 1],
    ['the open chat does not count', [{ id: 'a', ...news }], [], [], 'a', 0],
    ['a missing time never counts', [{ id: 'a', lastMessage: at(11), updated: null }], [], [], null, 0],
    [
      'the personal space never counts',
      [],
      [
        { id: 's', isPersonal: true, ...news },
        { id: 't', ...news },
      ],
      [],
      null,
      1,
    ],
    ['unread notifications add to it', [{ id: 'a', ...news }], [], [{ read: false }, { read: true }, { read: false }], null, 3],
  ])('%s', (_, privats, spaces, notifications, active, expected) => {
    expect(countUnread(privats, spaces, notifications, active)).toBe(expected);
  });

  it('is shown in the window title, "+20" past 19', () => {
    expect(titleForUnread(0)).toBe('Brisklane - All in one platform for your team and your work');
    expect(titleForUnread(19)).toMatch(/^\(19\) /);
    expect(titleForUnread(20)).toMatch(/^\(\+20\) /);
  });

  it('swaps every favicon for the one with a dot while there is news, and back', () => {
    document.head.innerHTML = ['favicon', 'favicon16', 'favicon32'].map((id) => `<link id="${id}" rel="icon">`).join('');
    const shown = () => [...document.head.querySelectorAll('link')].map((link) => new URL(link.href).pathname);
    setNotificationFavicon(3);
    expect([document.title, shown()]).toEqual([
      titleForUnread(3),
      ['/favicon2.ico', '/favicon2-16x16.png', '/favicon2-32x32.png'],
    ]);
    setNotificationFavicon(0);
    expect(shown()).toEqual(['/favicon.ico', '/favicon-16x16.png', '/favicon-32x32.png']);
  });
});

describe('live messages', () => {
  const other = { id: 'bo', firstname: 'Bo', lastname: 'Smith' };
  it.each([
    ['another user writes', { type: 'text', author: other }, false, true],
    ['an activity line', { type: 'Activity', author: other }, false, false],
    ['a video activity still rings', { type: 'videoactivity', author: other }, false, true],
    ['my own message from another device', { type: 'text', author: { id: 'me' } }, false, false],
    ['an edit of a message already held', { type: 'text', author: other }, true, false],
  ])('%s', (_, message, held, announce) => {
    expect(planMessageEvent(message, 'me', held).announce).toBe(announce);
  });

  it('names the author, or the assistant when there is no name', () => {
    expect(authorName({ type: 'text' }, { firstname: 'Bo', lastname: 'Smith' })).toBe('Bo Smith');
    expect(authorName({ type: 'text' }, { firstname: null, lastname: null })).toBe('Brisklane Brain');
    expect(authorName({ type: 'ai' }, { firstname: 'Bo', lastname: 'Smith' })).toBe('Brisklane Brain');
  });

  it('opens the private chat first, then the task, space and room', () => {
    expect(chatIdOf({ task: { id: 't' }, project: { id: 's' } } as never)).toBe('t');
    expect(chatIdOf({ privat: { id: 'p' }, project: { id: 's' } } as never)).toBe('p');
  });

  it('reads a block body as text, and plain text as it is', () => {
    const body = JSON.stringify([
      {
        type: 'paragraph',
        content: [
          { type: 'text', text: 'Hello ' },
          { type: 'mention', props: { type: 'user', label: 'Bo' } },
        ],
      },
      { type: 'paragraph', content: [{ type: 'link', href: 'https://x.test', content: [] }] },
    ]);
    expect(bodyToPlainText(body)).toBe('Hello @Bo \nhttps://x.test');
    expect(bodyToPlainText('<b>plain</b>')).toBe('<b>plain</b>');
  });
});

describe('threads', () => {
  const msg = (id: string, hour: number, extra: Partial<Message> = {}) =>
    ({ id, body: id, type: 'text', author: { id: 'ada' }, createdAt: at(hour), ...extra }) as Message;
  const held = [
    msg('late reply', 9, { parent: { id: 'start' } as Message }),
    msg('start', 6),
    msg('optimistic reply', 8, { parentId: 'start' }),
    msg('elsewhere', 7, { parent: { id: 'other' } as Message }),
    msg('gone', 8, { parentId: 'start', deleted: true }),
    msg('next', 10),
  ];

  it('keeps replies out of the main list and shows a thread its own replies, oldest first', () => {
    expect(displayedMessages(held, true).map((m) => m.id)).toEqual(['start', 'next']);
    expect(threadReplies(held, 'start').map((m) => m.id)).toEqual(['optimistic reply', 'late reply']);
    expect(threadReplies(held, 'next')).toEqual([]);
  });

  it('says when the last reply came: "Today" or the day and short month, then the 24-hour time', () => {
    const t = ((key: string, fallback: string, values?: Record<string, string>) =>
      key === 'chats.at_time' ? `${values?.day} at ${values?.time}` : fallback) as never;
    const now = new Date(2026, 2, 14, 23, 0);
    expect(lastReplyWhen(new Date(2026, 2, 14, 7, 5).toISOString(), t, 'en', now)).toBe('Today at 07:05');
    expect(lastReplyWhen(new Date(2026, 2, 3, 18, 30).toISOString(), t, 'en', now)).toBe('3 Mar at 18:30');
  });

  it('separates days as dd/mm/yyyy at local midnight', () => {
    const before = new Date(2026, 0, 9, 23, 59).toISOString();
    const after = new Date(2026, 0, 10, 0, 1).toISOString();
    expect(dayLabel(after)).toBe('10/01/2026');
    expect(clockTime(after)).toBe('00:01');
    expect(startsNewDay(before, after)).toBe(true);
    expect(startsNewDay(after, new Date(2026, 0, 10, 22, 0).toISOString())).toBe(false);
    expect(startsNewDay(undefined, after)).toBe(true);
  });
});

describe('upload previews', () => {
  const file = new File(['abc'], 'notes.txt', { type: 'text/plain' });
  const preview = (id: string, chat: string) =>
    previewMessage({
      id,
      code: `code-${id}`,
      file,
      story: false,
      preview: null,
      chat: { argument: 'privat', id: chat },
      authorId: 'me',
    });

  it('shows a chat its own uploads until the service holds their message, each with its own progress', () => {
    const previews = [preview('a', 'dm'), preview('b', 'dm'), preview('c', 'other')];
    expect(previews[0]).toMatchObject({ body: '📁 Uploading file...', type: 'file', file: { name: 'notes.txt', progress: 0 } });
    expect(previewsOfChat(previews, 'privat', 'dm', [{ id: 'b' }]).map((m) => m.id)).toEqual(['a']);
    expect(previewsOfChat(previews, 'project', 'dm', []).map((m) => m.id)).toEqual([]);
    const moved = withProgress(previews, 'b', 42.6);
    expect(moved.map((m) => m.file?.progress)).toEqual([0, 43, 0]);
    expect(moved[0]).toBe(previews[0]);
  });
});

import { useEffect, useMemo, useRef, useState } from 'react';
import { useLocation, useNavigate, useSearchParams } from 'react-router-dom';
import { useTranslation } from 'react-i18next';
import { Virtuoso } from 'react-virtuoso';
import type { ChatItemType, ChatKind } from '@/js/types';
import { useChatData } from '@/hooks/chats';
import { useParams } from '@/hooks/use-params-wrapper';
import { useDashboardStore } from '@/components/stores';
import { ChatIcon } from './ChatIcon';
import { ChatMenu } from './ChatMenu';
import { CHAT_FILTERS, badgeLabel, filterChats, unreadByKind } from './chat-filters';
import './chats.css';

function ChatRow({ chat, active, onOpen }: { chat: ChatItemType; active: boolean; onOpen: () => void }) {
  const badge = active ? null : badgeLabel(chat.unread);
  return (
    <div className={`bl-chat-row${active ? ' is-active' : ''}`}>
      <button
        type="button"
        className="bl-chat-row-open"
        data-testid="chat-row"
        data-chat-id={chat.id}
        aria-current={active ? 'page' : undefined}
        onClick={onOpen}
      >
        <ChatIcon chat={chat} />
        <span className="bl-chat-row-name">{chat.name}</span>
        {badge && (
          <span className="bl-unread-badge" data-testid="chat-unread">
            {badge}
          </span>
        )}
      </button>
      <ChatMenu menu="dropdownmenu" id={chat.id} type={chat.type} />
    </div>
  );
}

/** The chat panel of the sidebar: kind filters with unread badges, then every chat, newest first. */
export function NavigationChat() {
  const { t } = useTranslation('global');
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const [search] = useSearchParams();
  const { chatid } = useParams();
  const slideChatId = useDashboardStore((state) => state.chatId);
  const { allChats, loading } = useChatData();
  const [selected, setSelected] = useState<ReadonlySet<ChatKind>>(new Set());
  const activeId = chatid ?? slideChatId;

  // ?type=… picks the filter once (while rendering, so the list never shows the old choice),
  // then leaves the bare path in the address bar.
  const typeParam = search.get('type');
  const [appliedType, setAppliedType] = useState<string | null>(null);
  if (typeParam !== appliedType) {
    setAppliedType(typeParam);
    if (typeParam) setSelected(typeParam === 'all' ? new Set() : new Set([typeParam as ChatKind]));
  }
  useEffect(() => {
    if (typeParam) navigate(pathname, { replace: true });
  }, [typeParam, pathname, navigate]);

  const shown = useMemo(() => filterChats(allChats, selected), [allChats, selected]);
  const perKind = useMemo(() => unreadByKind(allChats), [allChats]);

  // On /chats with no chat chosen, the newest chat of the filtered list opens: when loading
  // ends, when the selection changes and when the route becomes the bare chat route, but not
  // each time the list changes (a new conversation arriving must not open itself).
  const waiting = pathname.startsWith('/chats') && !chatid && !typeParam;
  const firstId = shown[0]?.id;
  const trigger = `${loading}|${[...selected].sort().join(',')}|${waiting}`;
  const lastTrigger = useRef<string | null>(null);
  useEffect(() => {
    if (lastTrigger.current === trigger) return;
    lastTrigger.current = trigger;
    if (waiting && !loading && firstId) navigate(`/chats/${firstId}`);
  }, [trigger, waiting, loading, firstId, navigate]);

  const toggle = (kind: ChatKind) =>
    setSelected((previous) => {
      const next = new Set(previous);
      if (next.has(kind)) next.delete(kind);
      else next.add(kind);
      return next;
    });

  return (
    <nav className="bl-chat-navigation" data-testid="chat-navigation" aria-label={t('sidebar.chats', 'Chats')}>
      <div className="bl-section-label">{t('chats.categories', 'Categories')}</div>
      <div className="bl-chat-filters">
        {CHAT_FILTERS.map(({ kind, key, fallback }) => {
          const badge = kind === 'ai' ? null : badgeLabel(perKind[kind]);
          return (
            <button
              key={kind}
              type="button"
              className={`bl-chat-filter${selected.has(kind) ? ' is-selected' : ''}`}
              aria-pressed={selected.has(kind)}
              data-testid={`chat-filter-${kind}`}
              onClick={() => toggle(kind)}
            >
              {t(key, fallback)}
              {badge && <span className="bl-unread-badge">{badge}</span>}
            </button>
          );
        })}
      </div>
      <hr className="bl-divider" />
      <div className="bl-section-label">{t('sidebar.chats', 'Chats')}</div>
      {loading && shown.length === 0 ? (
        <div className="bl-chat-skeletons" aria-busy="true">
          {Array.from({ length: 6 }, (_, i) => (
            <div key={i} className="bl-chat-skeleton" />
          ))}
        </div>
      ) : (
        <Virtuoso
          className="bl-chat-list"
          data={shown}
          increaseViewportBy={400}
          computeItemKey={(_, chat) => chat.id}
          itemContent={(_, chat) => (
            <ChatRow chat={chat} active={chat.id === activeId} onOpen={() => navigate(`/chats/${chat.id}`)} />
          )}
        />
      )}
    </nav>
  );
}

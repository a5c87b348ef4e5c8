import { useCallback, useMemo, useRef, useState, type UIEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useLocation, useNavigate } from 'react-router-dom';
import type { Notification } from '@/js/types';
import { useDashboardStore } from '@/components/stores';
import { useEventActions } from '@/hooks/events';
import { badgeFigure, notificationTarget, useNotifications } from '@/hooks/notifications';
import { readSessionUser } from '@/utils/apollo/session-cookies';
import { openWindow } from '@/utils/helpers/open-window';
import { dispatchToast } from '@/tessera/utils/dispatch-toast';
import { Menu } from '../Menu';
import { NotificationRow } from './NotificationRow';
import './notifications.css';

const END_SLACK_PX = 20;

/** The top bar's bell: its unread badge and the panel of the user's notifications. */
export function Notifications() {
  const { t } = useTranslation('global');
  const navigate = useNavigate();
  const location = useLocation();
  const setChat = useDashboardStore((s) => s.setChat);
  const setGallery = useDashboardStore((s) => s.setGallery);
  const setModal = useDashboardStore((s) => s.setModal);
  const { answer } = useEventActions();
  const { loading, error, notifications, fetchMore, readNotifications, markNotification } = useNotifications();
  const [open, setOpen] = useState(false);
  const paging = useRef({ loading: false, exhausted: false });
  const name = t('notifications_live.title', 'Notifications');

  const sorted = useMemo(
    () => [...notifications].sort((a, b) => String(b.createdAt ?? '').localeCompare(String(a.createdAt ?? ''))),
    [notifications],
  );
  const unread = notifications.filter((n) => n.read === false).length;
  const unmarked = notifications.filter((n) => n.marked === false).length;

  const toggle = () => {
    const next = !open;
    setOpen(next);
    if (next) void readNotifications().catch((e: unknown) => console.warn('Marking notifications read failed:', e));
  };
  const close = useCallback(() => setOpen(false), []);

  const onScroll = (e: UIEvent<HTMLDivElement>) => {
    const list = e.currentTarget;
    const state = paging.current;
    if (state.loading || state.exhausted) return;
    if (list.scrollHeight - list.scrollTop - list.clientHeight > END_SLACK_PX) return;
    state.loading = true;
    fetchMore()
      .then((count) => {
        if (count === 0) state.exhausted = true;
      })
      .catch((e: unknown) => console.warn('Loading more notifications failed:', e))
      .finally(() => {
        state.loading = false;
      });
  };

  const missing = (title: string, description: string) => dispatchToast({ variant: 'info', title, description });
  const removed = t('notifications_live.was_removed', 'was removed');

  const onOpen = (n: Notification) => {
    const target = notificationTarget(n);
    switch (target.kind) {
      case 'chat':
        if (location.pathname.startsWith('/chats')) navigate(`/chats/${target.id}`);
        else setChat(target.id);
        break;
      case 'file':
        setGallery(target.id);
        break;
      case 'task':
        setModal('task', { id: target.id });
        break;
      case 'doc':
      case 'space':
        navigate(target.path);
        break;
      case 'meetingroom':
        openWindow({ url: target.path });
        break;
      case 'event':
        setModal('event', target.event);
        break;
      case 'missing': {
        const subjects = {
          user: [
            t('notifications_live.this_user', 'This user'),
            t('notifications_live.is_no_longer_available', 'is no longer available'),
          ],
          file: [t('notifications_live.this_file', 'This file'), removed],
          task: [t('notifications_live.this_task', 'This Task'), removed],
          doc: [t('notifications_live.this_doc', 'This document'), removed],
          project: [t('notifications_live.this_project', 'This Project'), removed],
          meetingroom: [t('notifications_live.this_meetingroom', 'This Meetingroom'), removed],
        } as const;
        const [title, description] = subjects[target.subject];
        missing(title, description);
        break;
      }
      case 'none':
        break;
    }
    void markNotification(n.id).catch((e: unknown) => console.warn('Marking the notification failed:', e));
  };

  const onAnswer = (n: Notification, accept: boolean) => {
    if (!n.event) return;
    const title = n.event.title ?? '';
    void answer(n.event, accept).then(() =>
      dispatchToast({
        variant: 'success',
        title: accept
          ? `${t('notifications_live.accepted_event', 'You have accepted to join the event 📅 ')}${title}`
          : `${t('notifications_live.rejected_event', 'You have rejected to join the event 📅 ')}${title}`,
      }),
    );
  };

  const me = readSessionUser()?.id;
  return (
    <div className="bl-notifications">
      <button
        type="button"
        className="bl-icon-button bl-bell"
        title={name}
        aria-label={name}
        aria-haspopup="dialog"
        data-testid="notifications-bell"
        onClick={toggle}
      >
        🔔
        {unread > 0 && (
          <span className="bl-bell-badge" data-testid="notifications-badge">
            {badgeFigure(unread)}
          </span>
        )}
      </button>
      <Menu open={open} onClose={close} placement="below-end" label={name}>
        <div className="bl-notifications-panel" data-testid="notifications-panel">
          <header className="bl-notifications-header">
            <span>{name}</span>
            {unmarked > 0 && <span className="bl-notifications-pill">{badgeFigure(unmarked)}</span>}
          </header>
          {loading ? (
            <div className="bl-notifications-state" role="status" aria-busy="true">
              <span className="bl-spinner" />
            </div>
          ) : error ? (
            <div className="bl-notifications-state">
              <img src="/favicon.svg" alt="" width={32} height={32} />
              <p>{t('notifications_live.error_loading', 'Error loading {{name}}', { name })}</p>
              <p>{error.message || t('notifications_live.unknown_error', 'Unknown error')}</p>
            </div>
          ) : sorted.length === 0 ? (
            <div className="bl-notifications-state">
              <img src="/images/collages/EmptyNotifications.svg" alt="" width={120} />
              <p>{t('notifications_live.empty', "Looks like you don't have any {{name}} yet", { name })}</p>
            </div>
          ) : (
            <div className="bl-notifications-list" onScroll={onScroll} data-testid="notifications-list">
              {sorted.map((n) => (
                <NotificationRow
                  key={n.id}
                  notification={n}
                  invitedMe={Boolean(me && n.type?.startsWith('event') && n.event?.usersInvited?.some((u) => u?.id === me))}
                  onOpen={() => onOpen(n)}
                  onSpace={(path) => navigate(path)}
                  onAnswer={(accept) => onAnswer(n, accept)}
                />
              ))}
            </div>
          )}
        </div>
      </Menu>
    </div>
  );
}

import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { Notification } from '@/js/types';
import { timeDiff } from '@/hooks/docs/time-diff';
import { spaceLabelPath, translateDescription } from '@/hooks/notifications';
import { Avatar } from '../Avatar';

// A missing picture's letter appears a moment later, so that a picture on its way does not flash.
const FALLBACK_DELAY_MS = 600;

export interface NotificationRowProps {
  notification: Notification;
  invitedMe: boolean;
  onOpen: () => void;
  onSpace: (path: string) => void;
  onAnswer: (accept: boolean) => void;
}

/** One notification: who, what (in the reader's language), when, and what it is about. */
export function NotificationRow({ notification: n, invitedMe, onOpen, onSpace, onAnswer }: NotificationRowProps) {
  const { t } = useTranslation('global');
  const [showFallback, setShowFallback] = useState(false);
  useEffect(() => {
    const timer = setTimeout(() => setShowFallback(true), FALLBACK_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);
  const author = n.author;
  const who = [author?.firstname, author?.lastname?.split(' ')[0]].filter(Boolean).join(' ');
  const untitled = t('notifications_live.untitled', 'Untitled');
  const spacePath = spaceLabelPath(n);
  const classes = ['bl-notification', n.type === 'EventCreated' ? 'bl-notification-accent' : ''].join(' ');
  return (
    <div className={classes} data-testid="notification-row">
      <button type="button" className="bl-notification-main" onClick={onOpen}>
        {author?.profileImg || showFallback ? (
          <Avatar picture={author?.profileImg} name={author?.firstname} fallback="U" size={32} />
        ) : (
          <span className="bl-avatar-placeholder" />
        )}
        <span className="bl-notification-text">
          <strong>{who}</strong> <span data-testid="notification-description">{translateDescription(n.description, t)}</span>
          <small className="bl-notification-time">{n.createdAt ? timeDiff(n.createdAt, t) : ''}</small>
        </span>
        {n.marked === false && <span className="bl-notification-dot" aria-hidden="true" />}
      </button>
      <div className="bl-notification-labels">
        {n.project?.name && spacePath && (
          <button type="button" className="bl-notification-label" onClick={() => onSpace(spacePath)}>
            {n.project.name}
          </button>
        )}
        {n.task?.name && <span className="bl-notification-label">{n.task.name}</span>}
        {n.file?.name && <span className="bl-notification-label">{n.file.name}</span>}
        {n.doc && <span className="bl-notification-label">{n.doc.title || untitled}</span>}
        {n.event && <span className="bl-notification-label">{n.event.title || untitled}</span>}
      </div>
      {invitedMe && (
        <div className="bl-notification-answers">
          <button type="button" onClick={() => onAnswer(true)}>
            {t('notifications_live.accept', 'Accept')}
          </button>
          <button type="button" onClick={() => onAnswer(false)}>
            {t('notifications_live.reject', 'Reject')}
          </button>
        </div>
      )}
    </div>
  );
}

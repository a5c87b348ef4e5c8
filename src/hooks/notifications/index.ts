export { useNotifications, NOTIFICATIONS_PAGE_SIZE } from './use-notifications';
export { translateDescription, DESCRIPTION_TEMPLATES } from './describe';
export { notificationTarget, spaceLabelPath, badgeFigure } from './notification-click';
export type { NotificationTarget, MissingSubject } from './notification-click';

export { buildChatItems, convertToChatItem, isTaskChat, sortByLastMessage } from './chat-items';
export type { ChatItemOptions, ChatSources, RawChat } from './chat-items';
export { calculateUnreadCounts, countUnread, hasNews } from './unread';
export { deferredUpdateUnreadCounts, setNotificationFavicon, titleForUnread } from './unread-signals';
export { useChatData, useChatItemOptions } from './use-chat-data';
export { useChatLastViewed } from './use-chat-last-viewed';
export { usePrivatsData } from './use-privats-data';
export { useChatSubscriptions } from './use-chat-subscriptions';
export { bodyToPlainText } from './block-text';

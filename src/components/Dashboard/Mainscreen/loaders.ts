import { lazyWithRetry } from '@/utils/startup/lazy-with-retry';

export const loadChatScreen = () => import('./screens/FullChat');
export const loadTasksScreen = () => import('./Tasks/TasksScreen');
export const loadDocsScreen = () => import('./screens/Docs');
export const loadFilesScreen = () => import('./screens/Files');
export const loadMeetsScreen = () => import('./screens/Meets');
export const loadProfileScreen = () => import('./screens/Profile');
export const loadHomeScreen = () => import('./screens/Home');

export const FullChat = lazyWithRetry(loadChatScreen);
export const Tasks = lazyWithRetry(loadTasksScreen);
export const Docs = lazyWithRetry(loadDocsScreen);
export const Files = lazyWithRetry(loadFilesScreen);
export const Meets = lazyWithRetry(loadMeetsScreen);
export const Profile = lazyWithRetry(loadProfileScreen);
export const Home = lazyWithRetry(loadHomeScreen);

export { useUsers } from './use-users';
export type { UseUsersOptions } from './use-users';
export { buildUsersMap, resolveUserIn, resolveUsersIn } from './resolve-user';
export type { UsersMap } from './resolve-user';
export { useCurrentUser } from './use-current-user';
export { useUserSubscription } from './use-user-subscription';

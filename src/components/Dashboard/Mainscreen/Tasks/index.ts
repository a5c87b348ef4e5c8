export { TasksScreen, type TasksScreenProps } from './TasksScreen';
export { DisplayMenu } from './DisplayMenu';
export { StateIcon } from './StateIcon';

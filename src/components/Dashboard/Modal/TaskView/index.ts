export { TaskView } from './TaskView';
import { TaskView } from './TaskView';
export default TaskView;

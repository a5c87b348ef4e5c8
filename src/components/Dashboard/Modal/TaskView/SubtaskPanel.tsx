import { useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import {
  closestCenter,
  DndContext,
  KeyboardSensor,
  PointerSensor,
  useSensor,
  useSensors,
  type DragEndEvent,
} from '@dnd-kit/core';
import { SortableContext, sortableKeyboardCoordinates, useSortable, verticalListSortingStrategy } from '@dnd-kit/sortable';
import type { StateType, Task } from '@/js/types';
import { useDismiss } from '@/components/basics/Popover';
import { isCompletionState } from '@/hooks/tasks';
import { ancestorsOf, subtasksOf, tickState } from '@/hooks/tasks/task-view-order';
import { useSubtaskActions } from '@/hooks/tasks/use-subtasks';
import type { TaskVariables } from '@/hooks/tasks/task-draft';
import { StateIcon } from '../../Mainscreen/Tasks/StateIcon';
import { PullRequests } from './PullRequests';

export interface SubtaskPanelProps {
  task: Task;
  /** Every task of the task's space. */
  spaceTasks: readonly Task[];
  states: readonly StateType[];
  open(taskId: string): void;
  updateTask(variables: TaskVariables): unknown;
}

function SubtaskRow({
  task,
  current,
  states,
  open,
  updateTask,
}: {
  task: Task;
  current: boolean;
  states: readonly StateType[];
  open(taskId: string): void;
  updateTask(variables: TaskVariables): unknown;
}) {
  const { t } = useTranslation('global');
  const { setNodeRef, attributes, listeners, transform, transition, isDragging } = useSortable({ id: task.id });
  const done = isCompletionState(task.stateProject) || !!task.completedAt;
  const tick = () => {
    const state = tickState(states, !done);
    if (state && state.id !== task.stateProject?.id) void updateTask({ id: task.id, stateProject: state.id });
  };
  return (
    <li
      ref={setNodeRef}
      className={`bl-taskview__subtask${current ? ' is-current' : ''}`}
      data-testid="subtask-row"
      data-task-id={task.id}
      style={{
        transform: transform ? `translate3d(0, ${transform.y}px, 0)` : undefined,
        transition,
        opacity: isDragging ? 0.6 : 1,
      }}
    >
      <span className="bl-taskview__grip" aria-label={t('task_detail.reorder', 'Drag to reorder')} {...attributes} {...listeners}>
        ⋮⋮
      </span>
      <input
        type="checkbox"
        data-testid="subtask-tick"
        aria-label={t('task_detail.complete_subtask', 'Mark as done')}
        checked={done}
        onChange={tick}
      />
      <button type="button" className="bl-taskview__subtask-name" onClick={() => open(task.id)}>
        {task.name}
      </button>
    </li>
  );
}

function AddSubtask({ onAdd }: { onAdd(name: string): void }) {
  const { t } = useTranslation('global');
  const [editing, setEditing] = useState(false);
  const [name, setName] = useState('');
  const box = useRef<HTMLDivElement>(null);
  useDismiss(box, () => setEditing(false));
  const submit = () => {
    if (!name.trim()) return;
    onAdd(name);
    setName('');
  };
  if (!editing) {
    return (
      <button type="button" className="bl-taskview__add" data-testid="subtask-add" onClick={() => setEditing(true)}>
        + {t('task_detail.add_subtask', 'Add subtask')}
      </button>
    );
  }
  return (
    <div ref={box} className="bl-taskview__add-form">
      <input
        autoFocus
        data-testid="subtask-input"
        value={name}
        placeholder={t('task_detail.type_title', 'Type a title...')}
        onChange={(event) => setName(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter') submit();
          if (event.key === 'Escape') {
            event.stopPropagation();
            setEditing(false);
          }
        }}
      />
      <button type="button" data-testid="subtask-submit" onClick={submit}>
        {t('task_detail.add', 'Add')}
      </button>
    </div>
  );
}

/** The tree of the task's top ancestor, its subtasks in their order, and the linked pull requests. */
export function SubtaskPanel({ task, spaceTasks, states, open, updateTask }: SubtaskPanelProps) {
  const { t } = useTranslation('global');
  const { addSubtask, moveSubtask } = useSubtaskActions(spaceTasks);
  const top = useMemo(() => ancestorsOf(spaceTasks, task.id)[0] ?? task, [spaceTasks, task]);
  const subtasks = useMemo(() => subtasksOf(spaceTasks, top.id), [spaceTasks, top.id]);
  const sensors = useSensors(
    useSensor(PointerSensor, { activationConstraint: { distance: 4 } }),
    useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }),
  );
  const onDragEnd = ({ active, over }: DragEndEvent) => {
    if (!over || active.id === over.id) return;
    const ids = subtasks.map((entry) => entry.id);
    moveSubtask(top.id, ids.indexOf(String(active.id)), ids.indexOf(String(over.id)));
  };
  return (
    <aside className="bl-taskview__subtasks" data-testid="subtask-panel">
      <h3>{t('task_detail.subtasks', 'Subtasks')}</h3>
      <button
        type="button"
        className={`bl-taskview__subtask-top${top.id === task.id ? ' is-current' : ''}`}
        onClick={() => open(top.id)}
      >
        <StateIcon icon={top.stateProject?.icon} /> {top.name}
      </button>
      <DndContext sensors={sensors} collisionDetection={closestCenter} onDragEnd={onDragEnd}>
        <SortableContext items={subtasks.map((entry) => entry.id)} strategy={verticalListSortingStrategy}>
          <ul className="bl-taskview__subtask-list">
            {subtasks.map((subtask) => (
              <SubtaskRow
                key={subtask.id}
                task={subtask}
                current={subtask.id === task.id}
                states={states}
                open={open}
                updateTask={updateTask}
              />
            ))}
          </ul>
        </SortableContext>
      </DndContext>
      <AddSubtask onAdd={(name) => void addSubtask(top, name)} />
      <PullRequests taskId={task.id} links={task.githubLinks ?? []} />
    </aside>
  );
}

import { useState, type CSSProperties, type ReactNode } from 'react';
import {
  closestCorners,
  DndContext,
  DragOverlay,
  KeyboardSensor,
  PointerSensor,
  useSensor,
  useSensors,
  type DragEndEvent,
  type DragStartEvent,
} from '@dnd-kit/core';
import { horizontalListSortingStrategy, SortableContext, sortableKeyboardCoordinates, useSortable } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import type { StateType, Task } from '@/js/types';
import type { TaskColumn, TaskGroup } from '@/hooks/states';
import { useTaskDragging } from '@/hooks/tasks/use-task-dragging';
import type { TaskVariables } from '@/hooks/tasks';
import type { BoardDragData, DragHandle } from './TaskColumnView';
import { TaskItem } from './TaskItem';

export interface BoardDndProps {
  board: boolean;
  group: TaskGroup;
  columns: readonly TaskColumn[];
  sectionStates: readonly StateType[];
  spaceId: string | null;
  updateTask(variables: TaskVariables): Promise<unknown>;
  renderColumn(column: TaskColumn, dragHandle?: DragHandle): ReactNode;
  children(columns: ReactNode): ReactNode;
}

const columnKey = (id: string) => `column:${id}`;

function SortableColumn({ column, render }: { column: TaskColumn; render: BoardDndProps['renderColumn'] }) {
  const data: BoardDragData = { type: 'state', columnId: column.id };
  const { setNodeRef, setActivatorNodeRef, attributes, listeners, transform, transition, isDragging } = useSortable({
    id: columnKey(column.id),
    data,
  });
  const style: CSSProperties = { transform: CSS.Translate.toString(transform), transition, display: 'flex' };
  return (
    <div ref={setNodeRef} style={style} className={isDragging ? 'bl-dragging' : undefined}>
      {render(column, { ref: setActivatorNodeRef, props: { ...attributes, ...listeners } })}
    </div>
  );
}

/** Where the pointer let go, as the board's drop result: a column and an index in its shown tasks. */
function dropTarget(event: DragEndEvent): { droppableId: string; index: number } | null {
  const over = event.over?.data.current as BoardDragData | undefined;
  if (!over) return null;
  if (over.type === 'column-body' || over.type === 'state') return { droppableId: over.columnId, index: Number.MAX_SAFE_INTEGER };
  const active = event.active.data.current as BoardDragData | undefined;
  if (active?.type === 'task' && active.columnId === over.columnId) return { droppableId: over.columnId, index: over.index };
  // Into another column: before the card under the pointer, or after it past its middle.
  const dragged = event.active.rect.current.translated;
  const below =
    dragged && event.over ? dragged.top + dragged.height / 2 > event.over.rect.top + event.over.rect.height / 2 : false;
  return { droppableId: over.columnId, index: over.index + (below ? 1 : 0) };
}

/** The board's drag and drop: tasks between and within columns, and columns sideways in the section grouping. */
export function BoardDnd({ board, group, columns, sectionStates, spaceId, updateTask, renderColumn, children }: BoardDndProps) {
  const sensors = useSensors(
    // A short move before a drag begins, so that clicks on a card's buttons stay clicks.
    useSensor(PointerSensor, { activationConstraint: { distance: 6 } }),
    useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }),
  );
  const [dragged, setDragged] = useState<{ task: Task; view: 'card' | 'row' } | null>(null);
  const { handleDragEnd } = useTaskDragging(group, columns, sectionStates, spaceId, updateTask);
  const columnsMove = board && group === 'section';

  const onDragStart = (event: DragStartEvent) => {
    const data = event.active.data.current as BoardDragData | undefined;
    if (data?.type === 'task') setDragged({ task: data.task, view: board ? 'card' : 'row' });
  };
  const onDragEnd = (event: DragEndEvent) => {
    setDragged(null);
    const data = event.active.data.current as BoardDragData | undefined;
    if (!data) return;
    const destination = dropTarget(event);
    if (data.type === 'state') {
      const overColumn = destination?.droppableId;
      const index = columns.findIndex((column) => column.id === overColumn);
      void handleDragEnd({
        draggableId: data.columnId,
        type: 'state',
        source: { droppableId: 'board', index: columns.findIndex((column) => column.id === data.columnId) },
        destination: index < 0 ? null : { droppableId: 'board', index },
      });
      return;
    }
    if (data.type !== 'task') return;
    void handleDragEnd({
      draggableId: data.task.id,
      type: 'task',
      source: { droppableId: data.columnId, index: data.index },
      destination,
    });
  };

  const views = columnsMove ? (
    <SortableContext items={columns.map((column) => columnKey(column.id))} strategy={horizontalListSortingStrategy}>
      {columns.map((column) => (
        <SortableColumn key={`${group}:${column.id}`} column={column} render={renderColumn} />
      ))}
    </SortableContext>
  ) : (
    columns.map((column) => (
      <div key={`${group}:${column.id}`} style={{ display: 'contents' }}>
        {renderColumn(column)}
      </div>
    ))
  );

  return (
    <DndContext
      sensors={sensors}
      collisionDetection={closestCorners}
      onDragStart={onDragStart}
      onDragEnd={onDragEnd}
      onDragCancel={() => setDragged(null)}
    >
      {children(views)}
      <DragOverlay>
        {dragged && (
          <div className="bl-drag-overlay">
            <TaskItem task={dragged.task} view={dragged.view} showSpace={!spaceId} />
          </div>
        )}
      </DragOverlay>
    </DndContext>
  );
}

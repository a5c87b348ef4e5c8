import { useState, type DragEvent } from 'react';
import { draggedItem, draggedKinds, type DraggedItem } from './drag-move';

/**
 * A folder or space that files or documents dragged inside the page can be dropped on:
 * `over` while such a drag of an accepted kind rests on it, and the element's drag handlers.
 */
export function useMoveDropTarget(accepts: readonly DraggedItem['type'][], onDropItem: (item: DraggedItem) => void) {
  const [over, setOver] = useState(false);
  // Drags made by scripts may come without a list of types: they carry nothing of ours.
  const accepted = (event: DragEvent) =>
    draggedKinds(Array.from(event.dataTransfer?.types ?? [])).some((kind) => accepts.includes(kind));
  const handlers = {
    onDragOver(event: DragEvent) {
      if (!accepted(event)) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'move';
      setOver(true);
    },
    onDragLeave(event: DragEvent) {
      if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setOver(false);
    },
    onDrop(event: DragEvent) {
      setOver(false);
      if (!accepted(event)) return;
      event.preventDefault();
      event.stopPropagation();
      const item = draggedItem(event.dataTransfer);
      if (item && accepts.includes(item.type)) onDropItem(item);
    },
  };
  return { over, handlers };
}

import { useCallback } from 'react';
import { useApolloClient } from '@apollo/client/react';
import { findDocInCache, findFileInCache } from '@/utils/cache-utils';
import { useDocUpdate } from '@/hooks/docs/use-doc-update';
import { docDropChange, dropChange, type DraggedItem, type DropTarget } from './drag-move';
import { useFileUpdate } from './use-file-update';

/**
 * `moveDropped(item, target)`: moves a dropped file or document onto a folder or a space's top
 * level. The move shows at once and is withdrawn if the service refuses it; a drop onto the
 * place the item already is sends nothing.
 */
export function useDropMove() {
  const client = useApolloClient();
  const { ediFile } = useFileUpdate();
  const { ediDoc } = useDocUpdate();
  const moveDropped = useCallback(
    async (item: DraggedItem, target: DropTarget) => {
      if (item.type === 'File') {
        const known = findFileInCache(client, item.id) as Parameters<typeof dropChange>[0] | undefined;
        const change = dropChange(known ?? { id: item.id }, target);
        if (change) await ediFile(change);
      } else {
        const known = findDocInCache(client, item.id) as Parameters<typeof docDropChange>[0] | undefined;
        const change = docDropChange(known ?? { id: item.id }, target);
        if (change) await ediDoc({ variables: change });
      }
    },
    [client, ediDoc, ediFile],
  );
  return { moveDropped };
}

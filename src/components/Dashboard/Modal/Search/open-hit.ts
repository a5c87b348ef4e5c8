import type { ApolloClient } from '@apollo/client';
import { docPath } from '@/hooks/docs/doc-links';
import { findDocInCacheOrNot } from '@/utils/cache-utils/find';
import type { SearchHit } from './search-types';

export interface OpenHitDeps {
  client: ApolloClient;
  navigate(to: string): void;
  pathname: string;
  openGallery(fileId: string): void;
}

interface DocRecord {
  folder?: { id?: string | null } | null;
  project?: { id?: string | null } | null;
}

/** Opens a hit in its own screen: a chat, a document, the task dialog, the gallery or a link. */
export async function openSearchHit(hit: SearchHit, deps: OpenHitDeps): Promise<void> {
  switch (hit.type) {
    case 'Message':
    case 'Users':
      if (hit.messageId) deps.navigate(`/chats/${hit.messageId}`);
      return;
    case 'Workspace': {
      // The folder is part of the document's address; a document not yet cached is fetched.
      const doc = (await findDocInCacheOrNot(deps.client, hit.id, false)) as DocRecord | undefined;
      deps.navigate(docPath(hit.project ?? doc?.project?.id, doc?.folder?.id, hit.id));
      return;
    }
    case 'Task':
      deps.navigate(`${deps.pathname}?t=${encodeURIComponent(hit.id)}`);
      return;
    case 'File':
      deps.openGallery(hit.id);
      return;
    default:
      if (hit.link) deps.navigate(hit.link);
  }
}

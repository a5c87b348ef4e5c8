import type { WallType } from '@/js/types';
import { NO_SPACE_SEGMENT } from '@/hooks/use-params-wrapper';

export type GoogleDocKind = 'document' | 'spreadsheet' | 'presentation';

/** A linked document shows a web page instead of rich text. */
export function isLinkedDoc(doc: Pick<WallType, 'description'> | null | undefined): boolean {
  return !!doc?.description?.startsWith('https://');
}

/** Which Google icon a linked document gets, from its address; none for other pages. */
export function getGoogleDocIcon(address: string | null | undefined): GoogleDocKind | undefined {
  if (!address) return undefined;
  let url: URL;
  try {
    url = new URL(address);
  } catch {
    return undefined;
  }
  if (url.protocol !== 'https:' || url.hostname !== 'docs.google.com') return undefined;
  if (url.pathname.startsWith('/document')) return 'document';
  if (url.pathname.startsWith('/spreadsheets')) return 'spreadsheet';
  if (url.pathname.startsWith('/presentation')) return 'presentation';
  return undefined;
}

/** The dashboard path of a document: `/<space>/docs[/<folder>]/d/<id>`. */
export function docPath(spaceId: string | null | undefined, folderId: string | null | undefined, docId: string): string {
  const space = spaceId || NO_SPACE_SEGMENT;
  return folderId ? `/${space}/docs/${folderId}/d/${docId}` : `/${space}/docs/d/${docId}`;
}

/** The public page's address. */
export function publicDocUrl(origin: string, docId: string): string {
  return `${origin}/share/doc/${docId}`;
}

/** What "Copy Brisklane Url" copies: the public page when shared, else the dashboard page. */
export function docCopyUrl(origin: string, doc: WallType): string {
  if (doc.shared) return publicDocUrl(origin, doc.id);
  return `${origin}${docPath(doc.project?.id, doc.folder?.id, doc.id)}`;
}

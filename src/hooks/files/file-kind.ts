// How a file's media type is shown: a kind name, a header picture and an icon kind.

export type FileKind = 'image' | 'video' | 'Pdf' | 'Word' | 'Xls' | 'unknown';

/** The first rule that matches the media type wins; anything else is unknown. */
export function typeFile(type: string | null | undefined): FileKind {
  const value = type ?? '';
  if (value.includes('image')) return 'image';
  if (value.includes('video')) return 'video';
  if (value.includes('pdf')) return 'Pdf';
  if (value.includes('word')) return 'Word';
  if (value.includes('xml')) return 'Xls';
  return 'unknown';
}

const UNKNOWN_PICTURE = '/images/files/Unknown.svg';

/** The document picture shown where a file has no thumbnail. */
export function srcType(type: string | null | undefined): string {
  if (!type) return UNKNOWN_PICTURE;
  if (type.includes('pdf')) return '/images/files/PdfBorder.png';
  if (type.includes('word')) return '/images/files/WordBorder.png';
  if (type.includes('xml')) return '/images/files/XlsBorder.png';
  return UNKNOWN_PICTURE;
}

export type FileIconKind = 'unknown' | 'picture' | 'video' | 'pdf' | 'document' | 'spreadsheet';

export function iconType(type: string | null | undefined): FileIconKind {
  if (!type) return 'unknown';
  if (type.includes('image')) return 'picture';
  if (type.includes('video') || type.includes('story')) return 'video';
  if (type.includes('pdf')) return 'pdf';
  if (type.includes('word')) return 'document';
  if (type.includes('xml')) return 'spreadsheet';
  return 'unknown';
}

/** The type column of the list: stories by category, the rest by kind in lower case. */
export function typeLabel(file: { type?: string | null; category?: string | null }): string {
  if (file.category === 'story') return 'story';
  return typeFile(file.type).toLowerCase();
}

/** Recordings still being processed by the service cannot be opened, picked or moved. */
export const isProcessing = (file: { location?: string | null }) => file.location === 'uploading';

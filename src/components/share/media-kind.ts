/** How the public page shows bytes of a media type. */
export type MediaKind = 'video' | 'image' | 'pdf' | 'other';

export function mediaKind(contentType: string | null | undefined): MediaKind {
  const type = (contentType ?? '').toLowerCase();
  if (type.startsWith('video/')) return 'video';
  if (type.startsWith('image/')) return 'image';
  if (type.startsWith('application/pdf')) return 'pdf';
  return 'other';
}

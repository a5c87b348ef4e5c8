import type { WallType } from '@/js/types';

/** A linked document: its page in a frame filling the area. Only https addresses are shown. */
export function EmbeddedDoc({ doc }: { doc: WallType }) {
  const address = doc.description?.trim() ?? '';
  if (!address.startsWith('https://')) return null;
  return (
    <iframe
      className="doc-embedded"
      title={doc.title || 'Embedded content'}
      src={address}
      style={{ border: 0, width: '100%', height: '100%' }}
      allow="accelerometer; autoplay; clipboard-write; encrypted-media; gyroscope; picture-in-picture"
      allowFullScreen
    />
  );
}

const LINE_WIDTHS = ['92%', '85%', '60%', null, '88%', '45%'];

/** Stands in for the editor until its room is connected and synced. */
export function EditorSkeleton() {
  return (
    <div className="editor-skeleton" data-skeleton="" aria-busy="true" style={{ padding: '8px 0' }}>
      {LINE_WIDTHS.map((width, i) =>
        width === null ? (
          <div key={i} style={{ height: 16 }} />
        ) : (
          <div key={i} className="editor-skeleton-line" style={{ width, height: 14, borderRadius: 4, margin: '8px 0' }} />
        ),
      )}
    </div>
  );
}

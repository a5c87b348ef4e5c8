// Stand-ins of each screen's shape while its code loads, so the frame never blanks.

function Bars({ rows, label }: { rows: number; label: string }) {
  return (
    <div data-skeleton={label} aria-busy="true" style={{ padding: 24, display: 'grid', gap: 10 }}>
      {Array.from({ length: rows }, (_, i) => (
        <div key={i} style={{ height: 18, borderRadius: 6, background: 'rgba(128,128,128,0.15)', width: `${90 - i * 8}%` }} />
      ))}
    </div>
  );
}

export const ChatLoader = () => <Bars rows={6} label="chat" />;
export const TasksLoader = () => <Bars rows={5} label="tasks" />;
export const DocsLoader = () => <Bars rows={4} label="docs" />;
export const FilesLoader = () => <Bars rows={4} label="files" />;
export const MeetsLoader = () => <Bars rows={3} label="meets" />;
export const HomeLoader = () => <Bars rows={4} label="home" />;

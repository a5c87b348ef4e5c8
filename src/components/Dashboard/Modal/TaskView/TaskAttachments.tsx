import { useRef, useState, type DragEvent } from 'react';
import { useTranslation } from 'react-i18next';
import type { File as FileRecord, Task } from '@/js/types';
import { belowElement, Popover } from '@/components/basics/Popover';
import { FileIcon } from '@/components/files/FileIcon';
import { useDashboardStore } from '@/components/stores';
import { useFileDownload } from '@/hooks/files/use-file-download';
import { useTaskAttachments } from '@/hooks/tasks/use-task-attachments';
import { useDialog } from '@/tessera';

const dayMonthYear = (date: string | null | undefined) =>
  date ? new Date(date).toLocaleDateString('en-GB', { day: 'numeric', month: 'short', year: 'numeric' }) : '';

function AttachmentRow({ file, onDelete }: { file: FileRecord; onDelete(file: FileRecord): void }) {
  const { t } = useTranslation('global');
  const { showToast } = useDialog();
  const { downloadFiles } = useFileDownload();
  const [at, setAt] = useState<{ x: number; y: number } | null>(null);
  const openGallery = () => {
    setAt(null);
    if (!file.id) {
      showToast({
        title: t('task_detail.preview', 'Preview'),
        description: `${file.name ?? ''}${t('task_detail.not_available', ' is not available yet')}`,
      });
      return;
    }
    useDashboardStore.getState().setGallery(file.id);
  };
  return (
    <li className="bl-taskview__file" data-testid="task-file">
      <FileIcon type={file.type ?? undefined} size={20} />
      <button type="button" className="bl-taskview__file-name" onClick={openGallery}>
        {file.name}
      </button>
      <span className="bl-taskview__muted">{dayMonthYear(file.createdAt)}</span>
      {file.author?.profileImg && <img className="bl-taskview__avatar" src={file.author.profileImg} alt="" />}
      <button
        type="button"
        aria-label={t('task_detail.file_menu', 'File menu')}
        data-testid="task-file-menu"
        onClick={(e) => setAt(belowElement(e.currentTarget))}
      >
        …
      </button>
      {at && (
        <Popover at={at} onClose={() => setAt(null)}>
          <button type="button" role="menuitem" onClick={openGallery}>
            {t('task_detail.open', 'Open')}
          </button>
          <button
            type="button"
            role="menuitem"
            onClick={() => {
              setAt(null);
              void downloadFiles([file]);
            }}
          >
            {t('task_detail.download', 'Download')}
          </button>
          <button
            type="button"
            role="menuitem"
            className="bl-menu__danger"
            data-testid="task-file-delete"
            onClick={() => {
              setAt(null);
              onDelete(file);
            }}
          >
            {t('task_detail.delete', 'Delete')}
          </button>
        </Popover>
      )}
    </li>
  );
}

/** "Uploaded Files": the task's attachments, newest first, with upload by picker or drop. */
export function TaskAttachments({ task, update }: { task: Task; update(change: Partial<Task>): unknown }) {
  const { t } = useTranslation('global');
  const { upload, remove, uploading } = useTaskAttachments(task, update);
  const { downloadFiles } = useFileDownload();
  const picker = useRef<HTMLInputElement>(null);
  const [dragOver, setDragOver] = useState(false);
  const files = (task.files ?? [])
    .filter((file): file is FileRecord => !!file?.id)
    .sort((a, b) => new Date(b.createdAt ?? 0).getTime() - new Date(a.createdAt ?? 0).getTime());
  const onDrop = (event: DragEvent) => {
    event.preventDefault();
    setDragOver(false);
    void upload([...event.dataTransfer.files]);
  };
  return (
    <section
      className="bl-taskview__files"
      data-testid="task-attachments"
      onDragOver={(event) => {
        if (!event.dataTransfer.types.includes('Files')) return;
        event.preventDefault();
        setDragOver(true);
      }}
      onDragLeave={() => setDragOver(false)}
      onDrop={onDrop}
    >
      <header>
        <h3>{t('task_detail.uploaded_files', 'Uploaded Files')}</h3>
        {uploading && <span className="bl-taskview__muted">{t('task_detail.uploading', 'Uploading…')}</span>}
        {files.length > 0 && (
          <button type="button" onClick={() => void downloadFiles(files)}>
            {t('task_detail.download_all', 'Download all')}
          </button>
        )}
        <button type="button" data-testid="task-upload" onClick={() => picker.current?.click()}>
          {t('task_detail.upload', 'Upload')}
        </button>
        <input
          ref={picker}
          type="file"
          multiple
          hidden
          data-testid="task-upload-input"
          onChange={(event) => {
            void upload([...(event.target.files ?? [])]);
            event.target.value = '';
          }}
        />
      </header>
      {files.length === 0 ? (
        <div className={`bl-taskview__dropzone${dragOver ? ' is-over' : ''}`}>
          {t('task_detail.drop', 'Drop your files here to')}{' '}
          <button type="button" className="bl-link" onClick={() => picker.current?.click()}>
            {t('task_detail.upload', 'Upload')}
          </button>
        </div>
      ) : (
        <ul>
          {files.map((file) => (
            <AttachmentRow key={file.id} file={file} onDelete={(entry) => void remove(entry)} />
          ))}
        </ul>
      )}
    </section>
  );
}

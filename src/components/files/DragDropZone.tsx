import { useEffect, useRef, useState, type DragEvent, type HTMLAttributes, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { feedUploadInput } from '@/hooks/files';
import { refusesDrop } from '@/hooks/files/drop-accept';
import { BlUpload } from '@/tessera';

export interface DragDropZoneProps extends Omit<HTMLAttributes<HTMLDivElement>, 'onDrop'> {
  onDrop?(files: File[]): void;
  disabled?: boolean;
  accept?: string;
  multiple?: boolean;
  showDropIndicator?: boolean;
  dropIndicatorText?: string;
  dropIndicatorClassName?: string;
  children: ReactNode;
}

const REFUSAL_MS = 2000;

const carriesFiles = (event: DragEvent) => Array.from(event.dataTransfer?.types ?? []).includes('Files');

/** An area that takes files dragged in from the desktop; by default they go to the upload widget. */
export function DragDropZone({
  onDrop,
  disabled = false,
  accept,
  multiple = true,
  showDropIndicator = true,
  dropIndicatorText,
  dropIndicatorClassName,
  children,
  className,
  ...rest
}: DragDropZoneProps) {
  const { t } = useTranslation('global');
  // Entering a child fires enter before the parent's leave: a count keeps the indicator steady.
  const depth = useRef(0);
  const [over, setOver] = useState(false);
  const [refused, setRefused] = useState(false);
  useEffect(() => {
    if (!refused) return undefined;
    const timer = setTimeout(() => setRefused(false), REFUSAL_MS);
    return () => clearTimeout(timer);
  }, [refused]);

  const onDragEnter = (event: DragEvent<HTMLDivElement>) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    depth.current += 1;
    setOver(true);
  };
  const onDragLeave = (event: DragEvent<HTMLDivElement>) => {
    if (!carriesFiles(event)) return;
    depth.current = Math.max(0, depth.current - 1);
    if (depth.current === 0) setOver(false);
  };
  const onDragOver = (event: DragEvent<HTMLDivElement>) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = disabled ? 'none' : 'copy';
  };
  const onDropFiles = (event: DragEvent<HTMLDivElement>) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    depth.current = 0;
    setOver(false);
    if (disabled) return;
    const files = Array.from(event.dataTransfer.files);
    if (files.length === 0) return;
    if (refusesDrop(files, { accept, multiple })) {
      setRefused(true);
      return;
    }
    if (onDrop) onDrop(files);
    else feedUploadInput(files);
  };

  const showing = showDropIndicator && (over || refused);
  return (
    <div
      {...rest}
      className={className ? `bl-dropzone ${className}` : 'bl-dropzone'}
      onDragEnter={onDragEnter}
      onDragLeave={onDragLeave}
      onDragOver={onDragOver}
      onDrop={onDropFiles}
    >
      {children}
      {showing && (
        <div
          className={dropIndicatorClassName ? `bl-dropzone__indicator ${dropIndicatorClassName}` : 'bl-dropzone__indicator'}
          data-refused={refused || undefined}
          data-testid="drop-indicator"
        >
          <BlUpload size={32} />
          <p>
            {refused
              ? t('files.invalidType', 'Invalid file type')
              : (dropIndicatorText ?? t('files.dropHere', 'Drop files here'))}
          </p>
          {accept && (
            <p className="bl-dropzone__accept">
              {t('files.accepted', 'Accepted: ')}
              {accept}
            </p>
          )}
        </div>
      )}
    </div>
  );
}

export * from './file-kind';
export * from './file-names';
export * from './file-pages';
export * from './storage-path';
export { uploadToSignedUrl, uploadToUrl, type ProgressListener } from './transfer';
export { generateFilePreview, type FilePreview } from './file-preview';
export { useUploadEntries, applyUploadEvent, isInProgress, type UploadEntry, type UploadEvent } from './upload-entries';
export { runUpload, uploadIntoSpace, type PickedFile, type UploadSteps, type UploadOwner } from './upload-sequence';
export {
  useFileUploader,
  useUploadSteps,
  feedUploadInput,
  takeStoryMark,
  triggerFileUpload,
  UPLOAD_INPUT_ID,
} from './use-file-uploader';
export { useFileCreate } from './use-file-create';
export { useFileUpdate, type FileChange } from './use-file-update';
export { useFileDelete } from './use-file-delete';
export { useFileDownload } from './use-file-download';
export { useFileDataFiles, type UseFileDataFilesOptions } from './use-file-data-files';
export { useFilesBulkActions } from './use-files-bulk-actions';
export { useFileSharing, useFileSharingStore, fileLink, publicFileLink } from './sharing-store';
export { downloadAddress, openFileBody } from './download-address';
export { saveBlob } from './save-blob';
export { buildArchive, ZIP_LEVEL, type ArchiveSource } from './zip-archive';
export { useLiveFiles } from './use-live-files';
export {
  DOC_DRAG_TYPE,
  FILE_DRAG_TYPE,
  docDropChange,
  draggedFile,
  draggedItem,
  draggedKinds,
  dropChange,
  type DraggedItem,
  type DropTarget,
} from './drag-move';
export { useDropMove } from './use-drop-move';
export { useMoveDropTarget } from './use-move-drop-target';
export { runEditorUpload, type EditorUploadSteps } from './editor-upload';
export { useEditorUpload } from './use-editor-upload';
export { useSignUpload } from './use-sign-upload';

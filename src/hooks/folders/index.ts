export { useFolderDataFolders, useFolderDataFolder, type UseFolderDataFoldersOptions } from './use-folder-data-folders';
export { useFolderCreate } from './use-folder-create';
export { useFolderUpdate } from './use-folder-update';
export { useFolderDelete } from './use-folder-delete';
export { useFolderDialog } from './use-folder-dialog';

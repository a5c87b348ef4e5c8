export { default } from '../Files/FilesScreen';

export { ObjectId } from './objectId';
export { validateEmail } from './validateEmail';
export { formatBytes } from './formatBytes';

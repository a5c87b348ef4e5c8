export { isDesktopHost } from './host-bridge';

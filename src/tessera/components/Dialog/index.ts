export { Dialog } from './Dialog';
export type { DialogProps, DialogContentProps } from './Dialog';
export { PortalContainerContext, usePortalContainer } from './PortalContainerContext';
export { WindowPortal } from './WindowPortal';
export type { WindowPortalProps } from './WindowPortal';

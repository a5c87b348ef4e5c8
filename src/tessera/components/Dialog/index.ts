export { Dialog } from './Dialog';
export type { DialogProps, DialogContentProps } from './Dialog';
export { PortalContainerContext, usePortalContainer } from './PortalContainerContext';

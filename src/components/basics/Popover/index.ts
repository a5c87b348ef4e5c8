export { Popover, belowElement, type PopoverProps } from './Popover';
export { useDismiss } from './use-dismiss';

export { BlLoading } from './BlLoading';
export type { BlLoadingProps, LoadingState } from './BlLoading';

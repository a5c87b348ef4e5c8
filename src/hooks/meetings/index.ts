export { useMeeting } from './use-meeting';

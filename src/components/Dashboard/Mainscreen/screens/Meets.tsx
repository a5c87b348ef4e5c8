import { MeetingsList } from '@/components/Events/MeetingsList';

export default function Meets() {
  return <MeetingsList />;
}

import { ScreenPlaceholder } from './ScreenPlaceholder';

export default function Meetingroom() {
  return <ScreenPlaceholder screen="meetingroom" titleKey="screens.meetingroom" fallback="Meeting room" />;
}

import { SettingsScreen } from '../Profile/SettingsScreen';

export default function Profile() {
  return <SettingsScreen />;
}

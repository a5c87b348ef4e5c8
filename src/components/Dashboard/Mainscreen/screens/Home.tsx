import { Home as HomeScreen } from '../Home/Home';

export default function Home() {
  return <HomeScreen />;
}

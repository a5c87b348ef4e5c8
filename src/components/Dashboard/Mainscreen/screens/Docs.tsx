import { DocsScreen } from '@/components/Docs';

export default function Docs() {
  return <DocsScreen />;
}

import { Suspense } from 'react';
import { useLocation } from 'react-router-dom';
import { useParams } from '@/hooks/use-params-wrapper';
import { screenForRoute } from '../dashboard-route';
import * as Screens from './loaders';
import { ChatLoader, DocsLoader, FilesLoader, HomeLoader, MeetsLoader, TasksLoader } from './skeletons';

/** The screen the route names, each loaded on demand behind a skeleton of its shape. */
export function Mainscreen() {
  const { pathname } = useLocation();
  const { category } = useParams();
  switch (screenForRoute(pathname, category)) {
    case 'chats':
      return (
        <Suspense fallback={<ChatLoader />}>
          <Screens.FullChat />
        </Suspense>
      );
    case 'profile':
      return (
        <Suspense fallback={null}>
          <Screens.Profile />
        </Suspense>
      );
    case 'tasks':
      return (
        <Suspense fallback={<TasksLoader />}>
          <Screens.Tasks />
        </Suspense>
      );
    case 'docs':
      return (
        <Suspense fallback={<DocsLoader />}>
          <Screens.Docs />
        </Suspense>
      );
    case 'files':
      return (
        <Suspense fallback={<FilesLoader />}>
          <Screens.Files />
        </Suspense>
      );
    case 'meets':
      return (
        <Suspense fallback={<MeetsLoader />}>
          <Screens.Meets />
        </Suspense>
      );
    default:
      return (
        <div style={{ height: '100%', overflowY: 'auto', display: 'flex', justifyContent: 'center' }}>
          <div style={{ width: '100%', maxWidth: 960 }}>
            <Suspense fallback={<HomeLoader />}>
              <Screens.Home />
            </Suspense>
          </div>
        </div>
      );
  }
}

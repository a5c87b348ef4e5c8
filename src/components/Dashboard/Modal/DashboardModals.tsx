import { Suspense, useEffect } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import type { Project } from '@/js/types';
import { useDashboardStore } from '@/components/stores';
import { FileSharingDialog } from '@/components/files/FileSharingDialog';
import { Gallery } from '@/components/files/Gallery';
import { lazyWithRetry } from '@/utils/startup/lazy-with-retry';
import { InvitationDialog } from './InvitationDialog';
import { modalFromQuery } from './modal-params';
import { SpaceDialog } from './SpaceDialog';

type TaskViewPayload = import('@/hooks/tasks/use-initialize-task').TaskViewPayload;
type EventDialogPayload = import('@/components/Events/EventDialog').EventDialogProps['payload'];

// Each dialog's code arrives the first time it is opened.
const NewStory = lazyWithRetry(() => import('@/components/stories/NewStory'));
const Phone = lazyWithRetry(() => import('./Phone'));
const Embeded = lazyWithRetry(() => import('./Embeded'));
const EventDialog = lazyWithRetry(() => import('@/components/Events/EventDialog'));
const SyncCalendar = lazyWithRetry(() => import('@/components/Events/SyncCalendar'));
const Search = lazyWithRetry(() => import('./Search/Search'));
const Onboarding = lazyWithRetry(() => import('./Onboarding/Onboarding'));
const TaskView = lazyWithRetry(() => import('./TaskView'));

/** Opens what the address's query names (`t` a task, `f` a file), then drops the query. */
function useQueryModals(): void {
  const { pathname, search } = useLocation();
  const navigate = useNavigate();
  const openType = useDashboardStore((s) => s.modal?.type ?? null);
  useEffect(() => {
    const wanted = modalFromQuery(search, openType);
    if (!wanted) return;
    const store = useDashboardStore.getState();
    if (wanted.kind === 'task') store.setModal('task', { id: wanted.taskId });
    else store.setGallery(wanted.fileId);
    navigate(pathname, { replace: true });
  }, [navigate, openType, pathname, search]);
}

function CurrentModal() {
  const modal = useDashboardStore((s) => s.modal);
  const setModal = useDashboardStore((s) => s.setModal);
  const close = () => setModal(null);
  if (!modal) return null;
  switch (modal.type) {
    case 'project':
      return <SpaceDialog key="project" space={(modal.file as Project | undefined) ?? null} onClose={close} />;
    case 'inviteUser':
    case 'inviteTeam':
    case 'privat':
      return (
        <InvitationDialog
          key={`invite-${String(modal.file ?? '')}`}
          spaceId={typeof modal.file === 'string' ? modal.file : null}
          onClose={close}
        />
      );
    case 'newStory':
      return <NewStory target={modal.file} onClose={close} />;
    case 'phone':
      return <Phone onClose={close} />;
    case 'figma':
      return <Embeded link={typeof modal.file === 'string' ? modal.file : ''} onClose={close} />;
    case 'event':
      return (
        <EventDialog
          key={`event-${String((modal.file as { id?: string } | undefined)?.id ?? 'new')}`}
          payload={(modal.file as EventDialogPayload | undefined) ?? null}
          onClose={close}
        />
      );
    case 'syncCalendar':
      return <SyncCalendar onClose={close} />;
    case 'search':
      return <Search />;
    case 'welcomeuser':
      return <Onboarding />;
    case 'task': {
      const payload = (modal.file as TaskViewPayload | undefined) ?? null;
      // Another task remounts the view, so that no draft or field of the last one carries over.
      return <TaskView key={`task-${payload?.id ?? 'new'}`} payload={payload} />;
    }
    default:
      return null;
  }
}

/** The one open dialog of the dashboard, the gallery, and the file-sharing dialog. */
export function DashboardModals() {
  useQueryModals();
  const galleryOpen = useDashboardStore((s) => Boolean(s.gallery?.fileId));
  return (
    <>
      <Suspense fallback={null}>
        <CurrentModal />
      </Suspense>
      {galleryOpen && <Gallery />}
      <FileSharingDialog />
    </>
  );
}

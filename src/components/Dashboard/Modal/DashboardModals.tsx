import type { Project } from '@/js/types';
import { useDashboardStore } from '@/components/stores';
import { InvitationDialog } from './InvitationDialog';
import { SpaceDialog } from './SpaceDialog';

/** The space and invitation dialogs, opened through the dashboard store's modal. */
export function DashboardModals() {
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
    default:
      return null;
  }
}

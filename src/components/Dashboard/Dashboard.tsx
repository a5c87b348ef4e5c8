import { startTransition, useEffect, useRef } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import { ReadySignal } from '@/components/App/ReadySignal';
import { useDashboardStore } from '@/components/stores';
import { useDialog } from '@/tessera';
import { Layout } from './Layout/Layout';
import { useCrisp } from './Layout/use-crisp';
import { Mainscreen } from './Mainscreen/Mainscreen';
import { DashboardModals } from './Modal/DashboardModals';
import { ChecklistPopup } from './Modal/Onboarding/ChecklistPopup';
import { readStartParams } from './start-params';
import { useInitializeUser } from './use-initialize-user';

export interface DashboardProps {
  onReady(): void;
}

/** Once per mount: the notices other flows leave on the address, then the bare path. */
function useStartParams(): void {
  const { pathname, search } = useLocation();
  const navigate = useNavigate();
  const { showToast } = useDialog();
  const handled = useRef(false);
  useEffect(() => {
    if (handled.current) return;
    handled.current = true;
    const params = readStartParams(search);
    if (!params.drop) return;
    startTransition(() => {
      if (params.error !== undefined) {
        showToast({ variant: 'error', title: 'Error: ', description: params.error });
      }
      if (params.calendar) {
        showToast({ variant: 'info', title: 'Calendar', description: ' synced with success' });
        const store = useDashboardStore.getState();
        store.setSlidebar('calendar');
        store.setModal('syncCalendar');
      }
      navigate(pathname, { replace: true });
    });
  }, [navigate, pathname, search, showToast]);
}

/** The signed-in workspace: the frame, the screen of the route and the dialogs. */
export default function Dashboard({ onReady }: DashboardProps) {
  useInitializeUser();
  useCrisp();
  useStartParams();
  return (
    <>
      <Layout>
        <Mainscreen />
      </Layout>
      <DashboardModals />
      <ChecklistPopup />
      <ReadySignal onReady={onReady} />
    </>
  );
}

import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router-dom';
import type { Project } from '@/js/types';
import { useDashboardStore } from '@/components/stores';
import { useSpaceDelete } from '@/hooks/spaces';
import { useParams } from '@/hooks/use-params-wrapper';
import { Menu, MenuItem } from '../Menu';

export interface SpaceMenuProps {
  menu: 'context' | 'dropdownmenu';
  project: Project;
  open: boolean;
  onClose(): void;
}

/** A space's actions in the sidebar; its content is built only while it is open. */
export function SpaceMenu({ menu, project, open, onClose }: SpaceMenuProps) {
  return (
    <Menu open={open} onClose={onClose} placement={menu === 'context' ? 'below' : 'below-end'} label={project.name ?? ''}>
      <SpaceMenuItems project={project} onDone={onClose} />
    </Menu>
  );
}

function SpaceMenuItems({ project, onDone }: { project: Project; onDone(): void }) {
  const { t } = useTranslation('global');
  const navigate = useNavigate();
  const { category } = useParams();
  const setModal = useDashboardStore((s) => s.setModal);
  const setChat = useDashboardStore((s) => s.setChat);
  const { handleDelete } = useSpaceDelete();
  const act = (action: () => void) => () => {
    onDone();
    action();
  };
  return (
    <>
      <MenuItem onSelect={act(() => navigate(`/${project.id}${category ? `/${category}` : ''}`))}>
        {t('general.open', 'Open')}
      </MenuItem>
      <MenuItem onSelect={act(() => setChat(project.id))}>
        {t('general.open', 'Open')} {t('general.chat', 'Chat')}
      </MenuItem>
      <MenuItem onSelect={act(() => setModal('project', project))}>
        {t('general.edit', 'Edit')} {t('general.space', 'Space')}
      </MenuItem>
      <MenuItem onSelect={act(() => setModal('inviteUser', project.id))}>
        {t('general.invite', 'Invite')} {t('general.users', 'Users')}
      </MenuItem>
      <MenuItem onSelect={act(() => handleDelete(project))}>{t('general.leavespace', 'Leave Space')}</MenuItem>
    </>
  );
}

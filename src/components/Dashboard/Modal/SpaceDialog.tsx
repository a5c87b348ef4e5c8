import { useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router-dom';
import { rcolor, type Project } from '@/js/types';
import { BlImage, Dialog, useDialog } from '@/tessera';
import { SPACE_NAME_MAX_LENGTH, useSpaceCreate, useSpaceDelete, useSpaceUpdate } from '@/hooks/spaces';
import { useCurrentUser, useUsers } from '@/hooks/users';
import { Avatar } from '../Layout/Avatar';
import { cropSquareLogo } from './crop-logo';
import { UserChip, UserPicker } from './UserPicker';

const FALLBACK_COLOR = rcolor();

export interface SpaceDialogProps {
  /** The space to edit; none to create one. */
  space?: Project | null;
  onClose(): void;
}

/** Creating or editing a space: name, logo and members. */
export function SpaceDialog({ space, onClose }: SpaceDialogProps) {
  const { t } = useTranslation('global');
  const navigate = useNavigate();
  const { showToast } = useDialog();
  const { userId } = useCurrentUser();
  const { users, usersMap } = useUsers();
  const { setProject, loading: creating } = useSpaceCreate();
  const { ediProject, loading: saving } = useSpaceUpdate();
  const { handleDelete } = useSpaceDelete();
  const editing = Boolean(space);
  const [name, setName] = useState(space?.name ?? '');
  const [logo, setLogo] = useState<string | null>(space?.logo ?? null);
  const [members, setMembers] = useState<string[]>(() =>
    space ? (space.users ?? []).map((member) => member.id) : userId ? [userId] : [],
  );
  const [nameError, setNameError] = useState(false);
  const [picking, setPicking] = useState(false);
  const fileInput = useRef<HTMLInputElement>(null);
  const color = space?.color ?? FALLBACK_COLOR;
  const busy = creating || saving;
  const chips = useMemo(() => members.map((id) => usersMap.get(id) ?? { id }), [members, usersMap]);

  const submit = async () => {
    const trimmed = name.trim();
    if (!trimmed) {
      setNameError(true);
      return;
    }
    if (busy) return;
    if (space) {
      const result = await ediProject({ id: space.id, name: trimmed, users: members, logo });
      if (result) {
        navigate(`/${space.id}`);
        onClose();
      }
    } else {
      const result = await setProject({ name: trimmed, users: members, logo, color });
      if (result) {
        onClose();
        navigate(`/${result.id}`);
      }
    }
  };

  const pickLogo = async (file: File | undefined) => {
    if (!file) return;
    try {
      setLogo(await cropSquareLogo(file));
    } catch (error) {
      showToast({ variant: 'error', title: 'Logo', description: error instanceof Error ? error.message : String(error) });
    }
  };

  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <Dialog.Content variant="light" className="bl-form-dialog" data-testid="space-dialog">
        <Dialog.Title>{editing ? 'Space settings' : 'New space'}</Dialog.Title>
        {!editing && <Dialog.Description>Organize your team's work in a dedicated space.</Dialog.Description>}
        <div className="bl-form-row">
          <button type="button" className="bl-logo-tile" aria-label="Logo" onClick={() => fileInput.current?.click()}>
            {logo || name.trim() ? (
              <Avatar picture={logo} name={name} fallback="P" color={color} size={48} square />
            ) : (
              <BlImage size={22} />
            )}
          </button>
          {logo && (
            <button type="button" className="bl-button" onClick={() => setLogo(null)}>
              ×
            </button>
          )}
          <input
            ref={fileInput}
            type="file"
            accept="image/png,image/jpeg"
            hidden
            onChange={(event) => void pickLogo(event.target.files?.[0])}
          />
          <input
            className="bl-input"
            autoFocus
            name="space-name"
            maxLength={SPACE_NAME_MAX_LENGTH}
            placeholder={t('placeholders.spacename', 'Type your space name here')}
            value={name}
            onChange={(event) => {
              setName(event.target.value);
              setNameError(false);
            }}
            onKeyDown={(event) => {
              if (event.key === 'Enter' && name.trim()) void submit();
            }}
          />
        </div>
        {nameError && (
          <p className="bl-field-error" role="alert">
            Enter a space name
          </p>
        )}
        <div className="bl-form-section">
          <div className="bl-form-label">{t('taskmanagement.members', 'Members')}</div>
          <div className="bl-chips">
            {chips.map((user) => (
              <UserChip key={user.id} user={user} onRemove={() => setMembers((ids) => ids.filter((id) => id !== user.id))} />
            ))}
            <button type="button" className="bl-button" onClick={() => setPicking((open) => !open)}>
              Add member
            </button>
          </div>
          {picking && (
            <UserPicker
              users={users}
              selected={members}
              onToggle={(id) => setMembers((ids) => (ids.includes(id) ? ids.filter((x) => x !== id) : [...ids, id]))}
            />
          )}
        </div>
        <footer className="bl-form-footer">
          <button type="button" className="bl-button" onClick={onClose}>
            Cancel
          </button>
          {space && (
            <button type="button" className="bl-button" onClick={() => handleDelete(space)}>
              Leave space
            </button>
          )}
          <button
            type="button"
            className="bl-button"
            data-primary=""
            disabled={busy}
            aria-busy={busy}
            onClick={() => void submit()}
          >
            {editing ? 'Save changes' : 'Create space'}
          </button>
        </footer>
      </Dialog.Content>
    </Dialog>
  );
}

import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { Employee, User } from '@/js/types';
import { Dialog, useClipboard, useDialog } from '@/tessera';
import { useUserAuth } from '@/hooks/auth/use-user-auth';
import { useSpaceData } from '@/hooks/spaces';
import { useCurrentUser, useUsers } from '@/hooks/users';
import {
  checkNewContact,
  contactFromCheck,
  inviteLink,
  NEW_CONTACT_ERROR_TEXT,
  useSendInvites,
  type NewContactError,
} from '@/hooks/invitations';
import { fullName, UserChip, UserPicker } from './UserPicker';

export interface InvitationDialogProps {
  /** The space preselected; none invites to the team only. */
  spaceId?: string | null;
  onClose(): void;
}

const sameSet = (a: readonly string[], b: readonly string[]) => a.length === b.length && a.every((x) => b.includes(x));

export function InvitationDialog({ spaceId, onClose }: InvitationDialogProps) {
  const { t } = useTranslation('global');
  const { showToast } = useDialog();
  const { copyToClipboard } = useClipboard();
  const { userId } = useCurrentUser();
  const { users, usersMap } = useUsers();
  const { spaces } = useSpaceData();
  const { verifyEmail } = useUserAuth();
  const { sendInvites, loading } = useSendInvites();
  const [chosen, setChosen] = useState<string>(spaceId ?? '');
  const space = spaces.find((s) => s.id === chosen);
  const initialSelection = useMemo(
    () => (space ? (space.users ?? []).filter((m) => m.isAuth).map((m) => m.id) : userId ? [userId] : []),
    [space, userId],
  );
  const [selection, setSelection] = useState<{ space: string; ids: string[] } | null>(null);
  const selected = selection && selection.space === chosen ? selection.ids : initialSelection;
  const setSelected = (change: (ids: string[]) => string[]) => setSelection({ space: chosen, ids: change(selected) });
  const pendingMembers = (space?.users ?? []).filter((m) => !m.isAuth);
  const [picking, setPicking] = useState(false);
  const [email, setEmail] = useState('');
  const [emailError, setEmailError] = useState<NewContactError | null>(null);
  const [newContacts, setNewContacts] = useState<Employee[]>([]);
  const changed = newContacts.length > 0 || !sameSet(selected, initialSelection);

  const addContact = async () => {
    const error = checkNewContact(email, newContacts);
    setEmailError(error);
    if (error) return;
    const typed = email.trim();
    try {
      const answer = await verifyEmail(typed);
      const contact = contactFromCheck(typed, (answer.data as { checkEmail?: string | null } | undefined)?.checkEmail);
      setNewContacts((list) => (list.some((c) => c.email.toLowerCase() === typed.toLowerCase()) ? list : [...list, contact]));
      setEmail('');
    } catch {
      // The transport has already told the user why the check failed.
    }
  };

  const send = async () => {
    const sent = await sendInvites({ spaceId: space?.id, users: selected, newEmails: newContacts.map((c) => c.email) });
    if (sent) onClose();
  };

  const copyLink = async () => {
    if (!space || !userId) return;
    const copied = await copyToClipboard(inviteLink(window.location.origin, space.id, userId));
    showToast({ variant: copied ? 'success' : 'error', title: t('general.copyinvitelink', 'Copy Invite Link') });
  };

  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <Dialog.Content variant="light" className="bl-form-dialog" data-testid="invitation-dialog">
        <Dialog.Title>{t('general.invitetospace', 'Invite Members')}</Dialog.Title>
        <Dialog.Description>
          {t('general.invitetospaceinfo', 'Invite team mates or guests to join this space')}
        </Dialog.Description>
        <label className="bl-form-section">
          <span className="bl-form-label">
            {t('general.selectspace', 'Choose a {{name}}', { name: t('general.space', 'Space') })}
          </span>
          <select className="bl-input" name="space" value={chosen} onChange={(event) => setChosen(event.target.value)}>
            <option value="">—</option>
            {spaces.map((s) => (
              <option key={s.id} value={s.id}>
                {s.name}
              </option>
            ))}
          </select>
        </label>
        {!space && (
          <p className="bl-hint">
            {t(
              'modals.no_space_info',
              'No space selected — users will be invited to your team only, without being added to any space.',
            )}
          </p>
        )}
        <div className="bl-form-section">
          <div className="bl-form-label">{t('general.selectexistingcontact', 'Choose an Existing Contact')}</div>
          <div className="bl-chips">
            {pendingMembers.map((m) => {
              const user: User = usersMap.get(m.id) ?? m;
              return (
                <span key={m.id} className="bl-chip" style={{ opacity: 0.5 }}>
                  {fullName(user) || user.email}
                </span>
              );
            })}
            {selected.map((id) => (
              <UserChip
                key={id}
                user={usersMap.get(id) ?? { id }}
                onRemove={() => setSelected((ids) => ids.filter((x) => x !== id))}
              />
            ))}
            <button type="button" className="bl-button" onClick={() => setPicking((open) => !open)}>
              {t('general.adduser', 'Add User')}
            </button>
          </div>
          {picking && (
            <UserPicker
              users={users}
              selected={selected}
              onToggle={(id) => setSelected((ids) => (ids.includes(id) ? ids.filter((x) => x !== id) : [...ids, id]))}
            />
          )}
        </div>
        <div className="bl-form-section">
          <div className="bl-form-label">{t('general.invitecontact', 'Invite Someone New')}</div>
          <div className="bl-form-row">
            <input
              className="bl-input"
              type="email"
              name="invite-email"
              placeholder={t('placeholders_input.email', 'Email')}
              value={email}
              onChange={(event) => {
                setEmail(event.target.value);
                setEmailError(null);
              }}
              onKeyDown={(event) => {
                if (event.key === 'Enter') void addContact();
              }}
            />
            <button type="button" className="bl-button" onClick={() => void addContact()}>
              {t('general.add', 'Add')}
            </button>
          </div>
          {emailError && (
            <p className="bl-field-error" role="alert">
              {t(...NEW_CONTACT_ERROR_TEXT[emailError])}
            </p>
          )}
          <div className="bl-chips" data-testid="new-contacts">
            {newContacts.length === 0
              ? t('modals.no_new_contact_added', "You didn't add any new contact")
              : newContacts.map((contact) => (
                  <span key={contact.email} className="bl-chip">
                    {contact.firstname || contact.email}
                    <button
                      type="button"
                      aria-label="Remove"
                      className="bl-chip-remove"
                      onClick={() => setNewContacts((list) => list.filter((c) => c.email !== contact.email))}
                    >
                      ×
                    </button>
                  </span>
                ))}
          </div>
        </div>
        <footer className="bl-form-footer">
          <button type="button" className="bl-button" onClick={onClose}>
            {t('general.discard', 'Discard')}
          </button>
          {space && (
            <button type="button" className="bl-button" onClick={() => void copyLink()}>
              {t('general.copyinvitelink', 'Copy Invite Link')}
            </button>
          )}
          <button
            type="button"
            className="bl-button"
            data-primary={changed || undefined}
            disabled={loading}
            onClick={() => void send()}
          >
            {t('general.sendinvites', 'Send Invitation')}
          </button>
        </footer>
      </Dialog.Content>
    </Dialog>
  );
}

export { inviteLink } from './invite-link';
export { checkNewContact, contactFromCheck, NEW_CONTACT_ERROR_TEXT } from './new-contact';
export type { NewContactError } from './new-contact';
export { useSendInvites } from './use-send-invites';
export type { Invitation } from './use-send-invites';
export { useInvitationData } from './use-invitation-data';
export type { InvitedUser } from './use-invitation-data';
export { useInvitationActions } from './use-invitation-actions';
export { useInvitationSubscription } from './use-invitation-subscription';

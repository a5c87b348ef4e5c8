/** The link that signs a person up straight into a space, credited to the inviting user. */
export function inviteLink(origin: string, spaceId: string, inviterId: string): string {
  return `${origin}/signup/invite/${encodeURIComponent(spaceId)}/${encodeURIComponent(inviterId)}`;
}

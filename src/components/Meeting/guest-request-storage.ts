/** The guest's pending request per room, kept so that a reload returns to the waiting room. */
const key = (room: string) => `brisklane_external_invitation_id_${room}`;

export function readGuestRequest(room: string): string | null {
  try {
    return localStorage.getItem(key(room));
  } catch {
    return null;
  }
}

export function writeGuestRequest(room: string, id: string): void {
  try {
    localStorage.setItem(key(room), id);
  } catch {
    // Storage refused: the wait lasts as long as this page.
  }
}

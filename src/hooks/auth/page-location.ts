/** Full page loads: leaving the sign-in screens starts the client afresh, signed in. */
export function loadPage(url: string): void {
  window.location.assign(url);
}

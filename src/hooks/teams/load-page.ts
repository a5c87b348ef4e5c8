/** A full page load: the current team only changes by serving the page from its address. */
export function loadPage(address: string): void {
  window.location.assign(address);
}

/** Loads the sign-in page from the service anew; used when the session cannot be saved. */
export function goToSignin(): void {
  window.location.assign(`${window.location.origin}/signin`);
}

export function currentPathname(): string {
  return typeof window === 'undefined' ? '/' : window.location.pathname;
}

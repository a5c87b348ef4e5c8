// Local part: dot-separated runs of non-special characters, or a quoted
// string. Domain: a bracketed IPv4 address, or labels ending in one of at
// least two letters.
const EMAIL_PATTERN =
  /^(([^<>()[\]\\.,;:\s@"]+(\.[^<>()[\]\\.,;:\s@"]+)*)|(".+"))@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\])|(([a-z\-0-9]+\.)+[a-z]{2,}))$/;

export function validateEmail(email: string | null | undefined): boolean {
  if (typeof email !== 'string') return false;
  return EMAIL_PATTERN.test(email.toLowerCase());
}

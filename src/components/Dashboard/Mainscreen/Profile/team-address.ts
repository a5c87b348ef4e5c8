/** Lower case, blanks as "-", and nothing but a-z, 0-9 and "-": "My Team!" → "my-team". */
export function teamAddressLabel(typed: string): string {
  return typed
    .toLowerCase()
    .replace(/\s/g, '-')
    .replace(/[^a-z0-9-]/g, '');
}

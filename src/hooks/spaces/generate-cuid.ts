const ALPHABET = 'abcdefghijklmnopqrstuvwxyz0123456789';

/** A client-made record id: "c" and 24 characters of a–z and 0–9. */
export function generateCuid(): string {
  const bytes = crypto.getRandomValues(new Uint8Array(24));
  let id = 'c';
  for (const byte of bytes) id += ALPHABET[byte % ALPHABET.length];
  return id;
}

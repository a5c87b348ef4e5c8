import type { Employee } from '@/js/types';
import { validateEmail } from '@/js/utils';

export type NewContactError = 'required' | 'already-added' | 'invalid';

export const NEW_CONTACT_ERROR_TEXT: Record<NewContactError, [key: string, fallback: string]> = {
  required: ['modals.email_required', 'Email is required'],
  'already-added': ['modals.email_already_added', 'Email already added as new contact'],
  invalid: ['modals.email_invalid', 'Email invalid'],
};

const sameEmail = (a: string, b: string) => a.trim().toLowerCase() === b.trim().toLowerCase();

/** The local checks, in the order the field reports them; null when the service is next to ask. */
export function checkNewContact(email: string, added: readonly Pick<Employee, 'email'>[]): NewContactError | null {
  const value = email.trim();
  if (!value) return 'required';
  if (added.some((contact) => sameEmail(contact.email, value))) return 'already-added';
  if (!validateEmail(value)) return 'invalid';
  return null;
}

const NOT_A_USER_YET = new Set(['No Registered', 'Pending Registration', 'Pending Authentication']);

/**
 * The new contact from the service's e-mail check: the address alone for someone not
 * registered, else the known user's fields with the address typed.
 */
export function contactFromCheck(email: string, answer: string | null | undefined): Employee {
  const value = email.trim();
  if (!answer || NOT_A_USER_YET.has(answer)) return { email: value };
  try {
    const known: unknown = JSON.parse(answer);
    if (known && typeof known === 'object') {
      const { firstname, lastname, role } = known as Partial<Employee>;
      return {
        email: value,
        ...(typeof firstname === 'string' && { firstname }),
        ...(typeof lastname === 'string' && { lastname }),
        ...(typeof role === 'string' && { role }),
      };
    }
  } catch {
    // An answer that is neither a known status nor a user record still invites the address.
  }
  return { email: value };
}

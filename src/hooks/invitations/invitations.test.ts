import { describe, expect, it } from 'vitest';
import { checkNewContact, contactFromCheck } from './new-contact';
import { inviteLink } from './invite-link';

describe('inviteLink', () => {
  it('names the space and the inviting user on the sign-up route', () => {
    expect(inviteLink('https://acme.app.brisklane.com', 'space1', 'user1')).toBe(
      'https://acme.app.brisklane.com/signup/invite/space1/user1',
    );
  });
});

describe('checkNewContact', () => {
  const added = [{ email: 'ann@example.org' }];
  it.each([
    ['', 'required'],
    ['   ', 'required'],
    ['ann@example.org', 'already-added'],
    [' ANN@example.org ', 'already-added'],
    ['not-an-address', 'invalid'],
    ['bo@example.org', null],
  ])('%j gives %s', (email, expected) => {
    expect(checkNewContact(email, added)).toBe(expected);
  });
});

describe('contactFromCheck', () => {
  it.each(['No Registered', 'Pending Registration', 'Pending Authentication', null, 'garbage{'])(
    'answer %j invites the bare address',
    (answer) => {
      expect(contactFromCheck(' bo@example.org', answer)).toEqual({ email: 'bo@example.org' });
    },
  );

  it('takes a known user’s names with the typed address', () => {
    const answer = JSON.stringify({ id: 'u9', firstname: 'Bo', lastname: 'Lee', email: 'other@example.org' });
    expect(contactFromCheck('bo@example.org', answer)).toEqual({ email: 'bo@example.org', firstname: 'Bo', lastname: 'Lee' });
  });
});

// Prepares the service side of the HTTP benchmark: signs in as a demo user,
// tops the team up to the wanted number of spaces through the service's own
// setProject mutation, and writes the cookie plus the service's own answers
// to GetUser and GetProjects, so graphql-js serves exactly the same data.
// Usage: node seed.mjs <url> <email> <password> <spaces> <documents-dir> <out.json>
// (documents-dir as written by client-documents.mjs)
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [url, email, password, spaces, documents, out] = process.argv.slice(2);
const doc = (name) => readFileSync(join(documents, `${name}.graphql`), 'utf8');

async function post(query, variables, cookie) {
  const headers = { 'content-type': 'application/json' };
  if (cookie) headers.cookie = cookie;
  const res = await fetch(url, { method: 'POST', headers, body: JSON.stringify({ query, variables }) });
  const body = await res.json();
  if (!res.ok || body.errors) throw new Error(`${res.status} ${JSON.stringify(body.errors ?? body)}`);
  return { data: body.data, res };
}

const login = await post(doc('login'), { email, password });
const cookie = login.res.headers
  .getSetCookie()
  .map((c) => c.split(';')[0])
  .join('; ');
if (!cookie) throw new Error('login set no cookie');

let { data } = await post(doc('get_projects'), {}, cookie);
for (let i = data.getProjects.length; i < Number(spaces); i++) {
  await post(doc('set_project'), { name: `Space ${i + 1}`, description: `Bench space ${i + 1}`, color: '#3366ff' }, cookie);
}
({ data } = await post(doc('get_projects'), {}, cookie));
if (data.getProjects.length !== Number(spaces)) {
  throw new Error(`expected ${spaces} spaces, the service lists ${data.getProjects.length}`);
}
const user = (await post(doc('get_user'), {}, cookie)).data.getUser;
writeFileSync(out, JSON.stringify({ cookie, user, projects: data.getProjects }));
console.log(`seeded ${data.getProjects.length} spaces for ${user.email}`);

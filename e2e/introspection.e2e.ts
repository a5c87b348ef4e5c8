import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { beforeAll, describe, expect, it } from 'vitest';
import {
  GraphQLSchema,
  buildClientSchema,
  buildSchema,
  getIntrospectionQuery,
  printSchema,
  type IntrospectionQuery,
} from 'graphql';
import { REPO_ROOT, graphql, sharedServiceAndBrowser, startServer } from './support';

// The schema as the standard tools read it: the reference implementation's own introspection
// query against the real service must rebuild exactly the schema the service is built from.

const suite = sharedServiceAndBrowser({ browser: false });
let sdlSchema: GraphQLSchema;

beforeAll(async () => {
  sdlSchema = buildSchema(await readFile(join(REPO_ROOT, 'server/schema.graphql'), 'utf8'));
});

async function introspect(query: string): Promise<IntrospectionQuery> {
  const answer = await graphql(suite.server, query, {});
  expect(answer.errors).toBeUndefined();
  return answer.data as unknown as IntrospectionQuery;
}

describe('schema introspection', () => {
  it('rebuilds the service schema from the full introspection query', async () => {
    const everything = getIntrospectionQuery({
      descriptions: true,
      specifiedByUrl: true,
      directiveIsRepeatable: true,
      schemaDescription: true,
      inputValueDeprecation: true,
      oneOf: true,
    });
    const rebuilt = buildClientSchema(await introspect(everything));
    expect(printSchema(rebuilt)).toBe(printSchema(sdlSchema));
  });

  it('answers the default introspection query that tools send', async () => {
    const rebuilt = buildClientSchema(await introspect(getIntrospectionQuery()));
    // The default query does not ask for the schema's own description.
    const withoutDescription = new GraphQLSchema({ ...sdlSchema.toConfig(), description: undefined });
    expect(printSchema(rebuilt)).toBe(printSchema(withoutDescription));
  });

  it('is refused with a clear error when the service is started with it turned off', async () => {
    const closed = await startServer({ args: ['--introspection', 'off'] });
    try {
      const response = await fetch(`${closed.url}/graphql`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ query: getIntrospectionQuery() }),
      });
      const answer = (await response.json()) as { data?: unknown; errors?: { message: string }[] };
      expect(response.status).toBe(400);
      expect(answer.data).toBeUndefined();
      expect(answer.errors?.[0]?.message).toBe(
        'GraphQL introspection has been disabled, but the requested query contained the field "__schema".',
      );
      const typename = await graphql(closed, '{ __typename }', {});
      expect(typename).toEqual({ data: { __typename: 'Query' } });
    } finally {
      await closed.stop();
    }
  });
});

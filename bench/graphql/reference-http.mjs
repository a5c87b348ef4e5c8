// graphql-js behind Node's http server, on the benchmark schema and data.
// Usage: node reference-http.mjs <data.json> <port>
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { buildSchema, execute, parse, validate } from 'graphql';

const here = dirname(fileURLToPath(import.meta.url));
const [dataPath, port] = process.argv.slice(2);
const data = JSON.parse(readFileSync(dataPath, 'utf8'));
const schema = buildSchema(readFileSync(join(here, 'schema.graphql'), 'utf8'));
const rootValue = { getUser: () => data.user, getProjects: () => data.projects };

createServer((req, res) => {
  let body = '';
  req.on('data', (chunk) => (body += chunk));
  req.on('end', () => {
    const { query, variables, operationName } = JSON.parse(body);
    const document = parse(query);
    const errors = validate(schema, document);
    const result = errors.length
      ? { errors }
      : execute({ schema, document, rootValue, variableValues: variables, operationName });
    res.writeHead(200, { 'content-type': 'application/json' });
    res.end(JSON.stringify(result));
  });
}).listen(Number(port), '127.0.0.1');

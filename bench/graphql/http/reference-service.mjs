// graphql-js behind Node's http server on the service's own schema (or the one
// named), answering from data exported out of the service, so both sides send the
// same bytes. Usage: node reference-service.mjs <data.json> <port> [schema.graphql]
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { buildSchema, execute, parse, validate } from 'graphql';

const here = dirname(fileURLToPath(import.meta.url));
const [dataPath, port, schemaPath = join(here, '../../../server/schema.graphql')] = process.argv.slice(2);
const data = JSON.parse(readFileSync(dataPath, 'utf8'));
const schema = buildSchema(readFileSync(schemaPath, 'utf8'));
const rootValue = { getUser: () => data.user, getProjects: () => data.projects };

createServer((req, res) => {
  let body = '';
  req.on('data', (chunk) => (body += chunk));
  req.on('end', () => {
    let result;
    try {
      const { query, variables, operationName } = JSON.parse(body);
      const document = parse(query);
      const errors = validate(schema, document);
      result = errors.length ? { errors } : execute({ schema, document, rootValue, variableValues: variables, operationName });
    } catch (error) {
      result = { errors: [{ message: String(error.message ?? error) }] };
    }
    res.writeHead(200, { 'content-type': 'application/json; charset=utf-8' });
    res.end(JSON.stringify(result));
  });
}).listen(Number(port), '127.0.0.1');

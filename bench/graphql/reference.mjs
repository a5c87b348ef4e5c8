// graphql-js side of the in-process benchmark: the same schema, data and documents
// as bench_graphql, single core. Usage: node reference.mjs <data.json> <seconds>
// Prints one JSON object: {"<case>": {"rps": n, "p99_us": n}, ...}.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { buildSchema, execute, parse, validate } from 'graphql';

const here = dirname(fileURLToPath(import.meta.url));
const [dataPath, secondsArg] = process.argv.slice(2);
const seconds = Number(secondsArg ?? 2);
const data = JSON.parse(readFileSync(dataPath, 'utf8'));
const schema = buildSchema(readFileSync(join(here, 'schema.graphql'), 'utf8'));
const rootValue = { getUser: () => data.user, getProjects: () => data.projects };

const cases = {
  GET_USER: { query: readFileSync(join(here, 'get_user.graphql'), 'utf8'), variables: { id: 'u1' } },
  GET_PROJECTS: {
    query: readFileSync(join(here, 'get_projects.graphql'), 'utf8'),
    variables: { team: 't1' },
  },
};

function measure(run) {
  for (let i = 0; i < 200; i++) run();
  const latencies = [];
  const end = process.hrtime.bigint() + BigInt(Math.round(seconds * 1e9));
  const start = process.hrtime.bigint();
  let now = start;
  while (now < end) {
    const t0 = now;
    run();
    now = process.hrtime.bigint();
    latencies.push(Number(now - t0) / 1000);
  }
  latencies.sort((a, b) => a - b);
  const elapsed = Number(now - start) / 1e9;
  return {
    rps: latencies.length / elapsed,
    p99_us: latencies[Math.min(latencies.length - 1, Math.floor(latencies.length * 0.99))],
  };
}

const out = {};
let sink = 0;
for (const [name, { query, variables }] of Object.entries(cases)) {
  out[name] = measure(() => {
    const document = parse(query);
    const errors = validate(schema, document);
    if (errors.length) throw errors[0];
    const result = execute({ schema, document, rootValue, variableValues: variables });
    sink += JSON.stringify(result).length;
  });
  const document = parse(query);
  out[`${name} (document cached)`] = measure(() => {
    const result = execute({ schema, document, rootValue, variableValues: variables });
    sink += JSON.stringify(result).length;
  });
}
if (sink < 0) console.error(sink);
console.log(JSON.stringify(out));

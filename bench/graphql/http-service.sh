#!/usr/bin/env bash
# HTTP-loopback benchmark of the real service against graphql-js behind Node's
# http server: the client's GetUser and GetProjects documents as a signed-in
# user, over a fresh data folder holding SPACES spaces. The service answers with
# its real schema, resolvers and SQLite; graphql-js answers the same documents
# from the service's own answers exported as JSON. Each server gets core 0, the
# load generator core 1.
set -euo pipefail
cd "$(dirname "$0")/../.."
BIN=${BIN:-build/server/brisklane-server}
SECONDS_PER_CASE=${SECONDS_PER_CASE:-5}
CONCURRENCY=${CONCURRENCY:-16}
SPACES=${SPACES:-200}
PORT_JS=${PORT_JS:-3901}
PORT_OURS=${PORT_OURS:-3902}
HERE=bench/graphql/http
# Demo users only exist in the throw-away data folder below; the password is
# per run and goes through the environment, never the command line.
export BRISKLANE_DEMO_PASSWORD=${BRISKLANE_DEMO_PASSWORD:-$(head -c 18 /dev/urandom | base64 | tr -d '/+=')}
EMAIL=${EMAIL:-ada@demo.brisklane.local}

[[ -x $BIN ]] || cmake --build build --target brisklane-server >/dev/null
WORK=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$WORK"; }
trap cleanup EXIT

wait_for_port() {
  for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
    sleep 0.1
  done
  echo "nothing listens on port $1" >&2
  return 1
}

mkdir -p "$WORK/data" "$WORK/client"
# The client's own documents, so the benchmark always sends what the client sends.
DOCS="$WORK/documents"
node "$HERE/client-documents.mjs" "$DOCS"
taskset -c 0 "$BIN" --listen "127.0.0.1:$PORT_OURS" --data-dir "$WORK/data" \
  --client-dir "$WORK/client" --log-level warn --demo >"$WORK/server.log" 2>&1 &
pids+=($!)
wait_for_port "$PORT_OURS"
node "$HERE/seed.mjs" "http://127.0.0.1:$PORT_OURS/" "$EMAIL" "$BRISKLANE_DEMO_PASSWORD" "$SPACES" "$DOCS" "$WORK/seed.json"
COOKIE=$(node -e 'console.log(JSON.parse(require("fs").readFileSync(process.argv[1])).cookie)' "$WORK/seed.json")

taskset -c 0 node "$HERE/reference-service.mjs" "$WORK/seed.json" "$PORT_JS" &
pids+=($!)
wait_for_port "$PORT_JS"

results=()
for case in get_user get_projects; do
  node "$HERE/same-answer.mjs" "http://127.0.0.1:$PORT_OURS/" "http://127.0.0.1:$PORT_JS/" \
    "$DOCS/$case.graphql" "$COOKIE"
  for target in js ours; do
    port=$([[ $target == js ]] && echo "$PORT_JS" || echo "$PORT_OURS")
    out=$(BENCH_COOKIE="$COOKIE" taskset -c 1 node bench/graphql/http-load.mjs \
      "http://127.0.0.1:$port/" "$DOCS/$case.graphql" '{}' "$SECONDS_PER_CASE" "$CONCURRENCY")
    results+=("$case $target $out")
  done
done

printf '%s\n' "${results[@]}" | node -e '
  const rows = require("fs").readFileSync(0, "utf8").trim().split("\n").map((line) => {
    const [name, target, ...json] = line.split(" ");
    return { name, target, ...JSON.parse(json.join(" ")) };
  });
  const label = { get_user: "GET_USER", get_projects: `GET_PROJECTS (${process.argv[1]} spaces)` };
  console.log("case                        server  req/s      p99 ms  failed");
  for (const r of rows) {
    console.log(`${label[r.name].padEnd(27)} ${r.target.padEnd(7)} ${r.rps.toFixed(0).padStart(8)} ${(r.p99_us / 1000).toFixed(2).padStart(9)}  ${r.failed}`);
  }
  for (const name of Object.keys(label)) {
    const js = rows.find((r) => r.name === name && r.target === "js");
    const ours = rows.find((r) => r.name === name && r.target === "ours");
    console.log(`${label[name]}: ours/graphql-js ${(ours.rps / js.rps).toFixed(2)}x req/s, p99 ${(js.p99_us / ours.p99_us).toFixed(2)}x lower`);
  }
' "$SPACES"

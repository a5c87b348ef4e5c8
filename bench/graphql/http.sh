#!/usr/bin/env bash
# HTTP-loopback half of the GraphQL benchmark: graphql-js behind Node's http server
# against our service, same schema, data and documents, one core each.
#
# Our half needs the service to answer the benchmark schema: set BENCH_SERVER_CMD to
# a command that starts such a service on 127.0.0.1:$PORT_OURS (for example a
# bench mode of build/server/brisklane-server that loads bench/graphql/schema.graphql
# and the data file given as $DATA). Until then only the graphql-js figures print.
# The real service against graphql-js on the service schema: http-service.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${BUILD:-build}
SECONDS_PER_CASE=${SECONDS_PER_CASE:-5}
PORT_JS=${PORT_JS:-3901}
PORT_OURS=${PORT_OURS:-3902}
DATA=$(mktemp --suffix=.json)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -f "$DATA"; }
trap cleanup EXIT

cmake --build "$BUILD" --target bench_graphql >/dev/null
"$BUILD/bench/graphql/bench_graphql" --write-data "$DATA"

taskset -c 0 node bench/graphql/http/reference-service.mjs "$DATA" "$PORT_JS" \
  bench/graphql/schema.graphql &
pids+=($!)
if [[ -n "${BENCH_SERVER_CMD:-}" ]]; then
  DATA="$DATA" PORT_OURS="$PORT_OURS" taskset -c 0 bash -c "$BENCH_SERVER_CMD" &
  pids+=($!)
fi
sleep 1

run() {  # name url query variables
  printf '%-14s %-10s ' "$1" "$2"
  taskset -c 1 node bench/graphql/http-load.mjs "$3" "bench/graphql/$4" "$5" "$SECONDS_PER_CASE"
}
for target in js ours; do
  if [[ $target == ours && -z "${BENCH_SERVER_CMD:-}" ]]; then
    echo "ours: BENCH_SERVER_CMD not set (see the top of this script)"
    continue
  fi
  port=$([[ $target == js ]] && echo "$PORT_JS" || echo "$PORT_OURS")
  run GET_USER "$target" "http://127.0.0.1:$port/graphql" get_user.graphql '{"id":"u1"}'
  run GET_PROJECTS "$target" "http://127.0.0.1:$port/graphql" get_projects.graphql '{"team":"t1"}'
done

#!/usr/bin/env bash
# Upload and download throughput of one large file over loopback against `cp` of the same file
# on the same disk, and the service's peak memory while it moves the file (it streams: the
# peak must not grow with the file). SIZE_MB (default 200) sets the file size.
set -euo pipefail
cd "$(dirname "$0")/../.."
BIN=${BIN:-build/server/brisklane-server}
SIZE_MB=${SIZE_MB:-200}
PORT=${PORT:-3911}
# Demo users only exist in the throw-away data folder below; the password is per run and goes
# through the environment, never the command line.
export BRISKLANE_DEMO_PASSWORD=${BRISKLANE_DEMO_PASSWORD:-$(head -c 18 /dev/urandom | base64 | tr -d '/+=')}
EMAIL=ada@demo.brisklane.local

[[ -x $BIN ]] || cmake --build build --target brisklane-server >/dev/null
# On the disk the service stores on, so that cp and the service write to the same place.
WORK=$(mktemp -d "${TMPDIR:-/tmp}/brisklane-files-bench.XXXXXX")
pid=
cleanup() { [[ -n $pid ]] && kill "$pid" 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT

mkdir -p "$WORK/client" && echo '<!doctype html>' >"$WORK/client/index.html"
"$BIN" --listen "127.0.0.1:$PORT" --data-dir "$WORK/data" --client-dir "$WORK/client" \
  --log-level warn --demo --upload-limit-mb $((SIZE_MB * 2)) >"$WORK/server.log" 2>&1 &
pid=$!
for _ in $(seq 100); do (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null && break; sleep 0.1; done

base=http://127.0.0.1:$PORT
gql() {  # query variables-json
  curl -fsS -b "$WORK/jar" -c "$WORK/jar" -H 'Content-Type: application/json' \
    --data "$(jq -cn --arg q "$1" --argjson v "$2" '{query: $q, variables: $v}')" "$base/graphql"
}
gql 'mutation L($e: String!, $p: String) { login(email: $e, password: $p) { token } }' \
  "$(jq -cn --arg e "$EMAIL" --arg p "$BRISKLANE_DEMO_PASSWORD" '{e: $e, p: $p}')" >/dev/null
team=$(gql '{ getTeam { id } }' '{}' | jq -r .data.getTeam.id)
space=$(gql '{ getProjects { id } }' '{}' | jq -r '.data.getProjects[0].id')
path="$team/$space/files/bench-$(date +%s)"

head -c $((SIZE_MB * 1024 * 1024)) /dev/urandom >"$WORK/source"
sync
peak() { awk '/VmHWM/ {print $2 / 1024}' "/proc/$pid/status"; }
seconds() { local t0=$1 t1; t1=$(date +%s.%N); echo "$t1 - $t0" | bc -l; }
rate() { echo "scale=1; $SIZE_MB / $1" | bc -l; }
before=$(peak)

t0=$(date +%s.%N); cp "$WORK/source" "$WORK/copy"; cp_s=$(seconds "$t0")
# The service syncs an upload to disk before it answers; so does this second reference.
t0=$(date +%s.%N); cp "$WORK/source" "$WORK/copy2" && sync "$WORK/copy2"; cp_sync_s=$(seconds "$t0")
rm -f "$WORK/copy" "$WORK/copy2"

url=$(gql 'query U($f: String!) { signedUploadURL(filename: $f, filetype: "application/octet-stream") { original } }' \
  "$(jq -cn --arg f "$path" '{f: $f}')" | jq -r .data.signedUploadURL.original)
[[ $url == /* ]] && url="$base$url"
t0=$(date +%s.%N)
status=$(curl -sS -o /dev/null -w '%{http_code}' -T "$WORK/source" \
  -H 'Content-Type: application/octet-stream' "$url")
up_s=$(seconds "$t0")
[[ $status == 200 ]] || { echo "upload answered $status" >&2; exit 1; }
after_upload=$(peak)

t0=$(date +%s.%N)
curl -fsS -b "$WORK/jar" -o "$WORK/downloaded" "$base/files/$path"
down_s=$(seconds "$t0")
after_download=$(peak)
cmp -s "$WORK/source" "$WORK/downloaded" || { echo "downloaded bytes differ" >&2; exit 1; }

printf 'file of %d MB over loopback\n' "$SIZE_MB"
printf '  cp              %6.2f s  %7s MB/s\n' "$cp_s" "$(rate "$cp_s")"
printf '  cp + sync       %6.2f s  %7s MB/s\n' "$cp_sync_s" "$(rate "$cp_sync_s")"
printf '  upload (PUT)    %6.2f s  %7s MB/s  cp/upload %.2f  (cp+sync)/upload %.2f\n' "$up_s" \
  "$(rate "$up_s")" "$(echo "$cp_s / $up_s" | bc -l)" "$(echo "$cp_sync_s / $up_s" | bc -l)"
printf '  download (GET)  %6.2f s  %7s MB/s  cp/download %.2f\n' "$down_s" "$(rate "$down_s")" \
  "$(echo "$cp_s / $down_s" | bc -l)"
printf '  service peak RSS: %.1f MiB before, %.1f MiB after the upload, %.1f MiB after the download\n' \
  "$before" "$after_upload" "$after_download"

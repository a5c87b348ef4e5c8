#!/usr/bin/env bash
# Starts the real service with its demo team and the host on its embedded client under Xvfb, with
# the service's address given at start. A driver script signs in from the sign-in screen as a user
# would and waits for the workspace; a space made meanwhile must then arrive over the socket.
# Usage: embedded_client_under_xvfb.sh <driven host> <service binary> <client folder> <driver.js>
set -euo pipefail
host="$1" server="$2" client="$3" driver_template="$4"

if [ ! -f "$client/index.html" ]; then
  echo "the client is not built ($client/index.html is missing): run ./scripts/build-client.sh, then rebuild"
  exit 77
fi

if [ -z "${BRISKLANE_INSIDE_XVFB:-}" ]; then
  export BRISKLANE_INSIDE_XVFB=1
  exec timeout 150 xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- "$0" "$@"
fi

work=$(mktemp -d)
cleanup() {
  [ -n "${host_pid:-}" ] && kill "$host_pid" 2>/dev/null || true
  [ -n "${server_pid:-}" ] && kill "$server_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

password="demo-$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')"
BRISKLANE_DEMO_PASSWORD="$password" "$server" --listen 127.0.0.1:0 --data-dir "$work/data" \
  --client-dir "$client" --demo --log-level info >"$work/server.log" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 1 200); do
  port=$(sed -n 's/.*serving on [^ ]*:\([0-9][0-9]*\),.*/\1/p' "$work/server.log" | head -1)
  [ -n "$port" ] && break
  kill -0 "$server_pid" 2>/dev/null || { echo "the service exited early"; cat "$work/server.log"; exit 1; }
  sleep 0.1
done
[ -n "$port" ] || { echo "the service did not start"; cat "$work/server.log"; exit 1; }
if grep -qF "$password" "$work/server.log"; then
  echo "the service printed the demo password it was given"
  exit 1
fi

space="Live space $RANDOM"
sed -e "s/__EMAIL__/\"ada@demo.brisklane.local\"/" -e "s/__PASSWORD__/\"$password\"/" \
  -e "s/__SPACE__/\"$space\"/g" "$driver_template" >"$work/driver.js"

BRISKLANE_URL="brisklane-app://localhost/signin" BRISKLANE_SERVICE_URL="http://127.0.0.1:$port/" \
  BRISKLANE_TEST_DRIVER="$work/driver.js" BRISKLANE_TRACE_BRIDGE=1 "$host" >"$work/host.log" 2>&1 &
host_pid=$!

outcome=""
for _ in $(seq 1 1200); do
  outcome=$(grep -m1 -E '^\[page-title\] main driver:(live|failed)' "$work/host.log" || true)
  [ -n "$outcome" ] && break
  kill -0 "$host_pid" 2>/dev/null || break
  sleep 0.1
done
grep -E '^\[page-title\] main driver:' "$work/host.log" || true
if [[ "$outcome" != *"driver:live $space"* ]] ||
  ! grep -qE "driver:workspace /[^ ]* user-cookie=true socket=ws://127.0.0.1:$port/graphql" "$work/host.log"; then
  echo "the embedded client did not sign in and go live"
  echo "--- host"; tail -n 60 "$work/host.log"
  echo "--- service"; tail -n 30 "$work/server.log"
  exit 1
fi
echo "embedded client: signed in through the host, workspace shown, live updates over the socket"

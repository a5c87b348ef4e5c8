#!/usr/bin/env bash
# Builds everything, starts the service on ./data with demo data and the built client,
# and opens the desktop window on it when a display is available.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/setup-system.sh
./scripts/setup-node.sh
./scripts/build-client.sh
./scripts/build-native.sh

address="http://127.0.0.1:${BRISKLANE_PORT:-3000}/"
server=build/server/brisklane-server
host=build/host/brisklane

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT INT TERM

if [ -x "$server" ]; then
  "$server" --listen "127.0.0.1:${BRISKLANE_PORT:-3000}" --data-dir ./data --client-dir ./dist --demo &
  pids+=($!)
  for _ in $(seq 1 100); do
    curl -fs -o /dev/null "$address" && break
    sleep 0.1
  done
fi

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$host" ]; then
  # The window opens on the service's own address, which the host then trusts with its commands.
  BRISKLANE_URL="$address" BRISKLANE_SERVICE_URL="$address" "$host"
else
  echo "Brisklane is running at $address (no display found for the desktop window)."
  echo "Press Ctrl+C to stop."
  wait
fi

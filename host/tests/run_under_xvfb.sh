#!/usr/bin/env bash
# Starts the host (fixture asset table) under Xvfb on a page of its own origin, reads back what
# the page's bridge calls answered, the badge signal on the session bus, and the main window's
# title and inner size.
set -euo pipefail
host="$1"

if [ -z "${BRISKLANE_INSIDE_XVFB:-}" ]; then
  export BRISKLANE_INSIDE_XVFB=1
  exec timeout 80 xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- "$0" "$@"
fi

log=$(mktemp)
cleanup() {
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
  [ -n "${monitor:-}" ] && kill "$monitor" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -f "$log" "${badges:-}"
}
trap cleanup EXIT

# Docks read the badge from this session-bus signal.
badges=$(mktemp)
dbus-monitor --session "type='signal',interface='com.canonical.Unity.LauncherEntry'" >"$badges" 2>&1 &
monitor=$!
sleep 0.3

BRISKLANE_URL="brisklane-app://localhost/bridge.html" BRISKLANE_TRACE_BRIDGE=1 "$host" >"$log" 2>&1 &
pid=$!

result=""
for _ in $(seq 1 300); do
  result=$(grep -m1 '^\[page-title\] main result:' "$log" || true)
  [ -n "$result" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "host exited early"; cat "$log"; exit 1; }
  sleep 0.1
done
if [ -z "$result" ]; then
  echo "no result from the page within 30 s"
  cat "$log"
  exit 1
fi
json=${result#*result:}
echo "page saw: $json"

fail=0
expect() {
  if ! grep -qF -- "$1" <<<"$json"; then
    echo "missing: $1"
    fail=1
  fi
}
expect '"label":"main"'
expect '"version":{"ok":"3.1.54"}'
expect '"windows":{"ok":["main","meeting-1"]}'
expect '"created":{"ok":null}'
expect '"innerSize":{"ok":{"height":900,"width":1600}}'
expect '"title":{"ok":"Brisklane"}'
expect '"badge":{"ok":null}'
expect '"overlay":{"ok":null}'
expect '"again":{"error":"a window with the label `meeting-1` already exists"}'
expect '"blankLink":"cancelled"'
expect '"ctrlLink":"cancelled"'
expect '"show":{"error":"plugin:window|show not allowed'
expect '"tel":{"error":"plugin:opener|open_url not allowed'
expect '"iframe":"isolated"'
expect '"notification":"granted"'

# The intercepted links reached their services (which found no desktop handler here).
for _ in $(seq 1 50); do
  grep -q '^\[bridge\] main plugin:opener|open_url error "could not open' "$log" && break
  sleep 0.1
done
grep -q '^\[bridge\] main plugin:shell|open error "could not open' "$log" || { echo "shell|open was not called"; fail=1; }
grep -q '^\[bridge\] main plugin:opener|open_url error "could not open' "$log" || { echo "opener|open_url was not called"; fail=1; }

for _ in $(seq 1 50); do
  grep -q 'int64 7' "$badges" && break
  sleep 0.1
done
if ! grep -q 'string "application://com.brisklane.org.desktop"' "$badges" || ! grep -q 'int64 7' "$badges"; then
  echo "no launcher badge signal with count 7"
  cat "$badges"
  fail=1
fi

info=$(xwininfo -name Brisklane 2>&1 || true)
width=$(awk '/Width:/ {print $2}' <<<"$info")
height=$(awk '/Height:/ {print $2}' <<<"$info")
echo "window Brisklane: ${width:-?} x ${height:-?}"
if [ "$width" != 1600 ] || [ "$height" != 900 ]; then
  echo "$info"
  fail=1
fi

if [ "$fail" -ne 0 ]; then
  cat "$log"
  exit 1
fi
echo "host under Xvfb: bridge answers and window geometry as expected"

#!/usr/bin/env bash
# Desktop host benchmark: start-up to first paint and resident memory of the host beside a bare
# WebKitGTK window loading the same page, and the asset table's largest lookup.
# Usage: bench/host/run.sh [runs]   (runs under Xvfb when no display is set)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs="${1:-5}"

if [ -z "${DISPLAY:-}" ] && [ -z "${BRISKLANE_BENCH_INSIDE_XVFB:-}" ]; then
  export BRISKLANE_BENCH_INSIDE_XVFB=1
  exec xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- "$0" "$@"
fi

# The accessibility bus is not part of what is measured; without it GTK waits on its activation.
export NO_AT_BRIDGE=1
# ccache keeps its own cache under the home folder, shared by every clone on this machine;
# paths are taken relative to the clone so that a fresh clone elsewhere still hits it.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target brisklane brisklane_bench_bare_webkit brisklane_bench_asset_lookup >/dev/null

host=build/host/brisklane
bare=build/host/brisklane_bench_bare_webkit

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory bench/host/page >/dev/null 2>&1 &
server=$!
pid=""
log=$(mktemp)
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  kill "$server" 2>/dev/null || true
  rm -f "$log"
}
trap cleanup EXIT
url="http://127.0.0.1:$port/index.html"
for _ in $(seq 1 50); do curl -fs -o /dev/null "$url" && break; sleep 0.1; done

# Resident memory (KiB) of a process and all its descendants (its WebKit processes).
tree_rss() {
  local total=0 p
  for p in $1 $(pgrep -P "$1" || true); do
    if [ "$p" != "$1" ]; then
      total=$((total + $(tree_rss "$p")))
      continue
    fi
    total=$((total + $(awk '/VmRSS/ {print $2}' "/proc/$p/status" 2>/dev/null || echo 0)))
  done
  echo "$total"
}

# Prints "<ms to first paint> <KiB resident once loaded>" for one start of a program.
measure() {
  local start painted line
  : >"$log"
  start=$(date +%s%3N)
  BRISKLANE_URL="$url" BRISKLANE_TRACE_BRIDGE=1 "$@" "$url" >"$log" 2>/dev/null &
  pid=$!
  line=""
  for _ in $(seq 1 600); do
    line=$(grep -m1 -o 'painted:[0-9]*' "$log" || true)
    [ -n "$line" ] && break
    sleep 0.05
  done
  [ -n "$line" ] || { echo "no paint within 30 s" >&2; exit 1; }
  painted=${line#painted:}
  sleep 2  # let the page settle before reading memory
  echo "$((painted - start)) $(tree_rss "$pid")"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

declare -a host_ms host_kb bare_ms bare_kb
for i in $(seq 1 "$runs"); do
  read -r ms kb < <(measure "$host")
  host_ms+=("$ms"); host_kb+=("$kb")
  read -r ms kb < <(measure "$bare")
  bare_ms+=("$ms"); bare_kb+=("$kb")
  echo "run $i: host ${host_ms[-1]} ms ${host_kb[-1]} KiB | bare WebKitGTK ${bare_ms[-1]} ms ${bare_kb[-1]} KiB"
done

hm=$(printf '%s\n' "${host_ms[@]}" | median); bm=$(printf '%s\n' "${bare_ms[@]}" | median)
hk=$(printf '%s\n' "${host_kb[@]}" | median); bk=$(printf '%s\n' "${bare_kb[@]}" | median)
echo
echo "median of $runs starts (same page, 1600 x 900)"
printf '%-28s %10s %14s\n' "" "first paint" "resident"
printf '%-28s %8s ms %10s MiB\n' "host (brisklane)" "$hm" "$(awk -v k="$hk" 'BEGIN {printf "%.1f", k/1024}')"
printf '%-28s %8s ms %10s MiB\n' "bare WebKitGTK window" "$bm" "$(awk -v k="$bk" 'BEGIN {printf "%.1f", k/1024}')"
printf '%-28s %11s %14s\n' "ratio host / bare" "$(awk -v a="$hm" -v b="$bm" 'BEGIN {printf "%.2f", a/b}')" \
  "$(awk -v a="$hk" -v b="$bk" 'BEGIN {printf "%.2f", a/b}')"
echo
build/host/brisklane_bench_asset_lookup

#!/usr/bin/env bash
# Installs the Debian packages Brisklane builds and tests with. Idempotent: packages
# already present are skipped, so a second run costs a dpkg query and nothing else.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git clang-format curl sqlite3
  googletest libgtest-dev libgmock-dev
  # desktop host
  libwebkit2gtk-4.1-dev libbrotli-dev libsodium-dev libcairo2-dev libnotify-dev
  libcurl4-openssl-dev xvfb xauth x11-utils dbus-x11
  # platform service
  libboost1.81-dev libboost-system1.81-dev nlohmann-json3-dev libsqlite3-dev libssl-dev
  libjemalloc-dev libjpeg62-turbo-dev libpng-dev
  # the PostgreSQL storage back-end, and a throw-away PostgreSQL cluster for its test run
  # (pg_virtualenv comes with postgresql-common)
  libpq-dev postgresql-15 postgresql-common
  # web client and browser tests; the colour emoji font draws emoji in user content (document
  # icons, messages) in the browser and the desktop window alike
  nodejs npm chromium fonts-noto-color-emoji
  # video calls: the service runs its own Janus (VideoRoom plugin) as a child process
  janus
  # dictation: the offline recogniser and its US English model; the tests and the benchmark
  # speak their sentences with espeak-ng and resample them with sox
  libpocketsphinx-dev pocketsphinx-en-us espeak-ng sox
  # the live-media browser test's network namespace (scripts/in-loopback-netns.sh: ip, sysctl)
  iproute2 procps
)

# Debian's janus package enables a system-wide unit on the default ports with the default admin
# secret. Brisklane never uses it: mask it before the package can start it, wherever systemd runs.
mask_system_janus() {
  [ -d /run/systemd/system ] || return 0
  local sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  if [ "$(systemctl is-enabled janus.service 2>/dev/null || true)" != masked ]; then
    "${sudo_cmd[@]}" systemctl stop janus.service 2>/dev/null || true
    "${sudo_cmd[@]}" systemctl mask janus.service >/dev/null
  fi
}
mask_system_janus

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

# Node and npm may come from elsewhere on a developer's machine: only ask apt for
# them when no node is on the PATH at all.
if command -v node >/dev/null 2>&1; then
  filtered=()
  for p in "${missing[@]}"; do [[ $p == nodejs || $p == npm ]] || filtered+=("$p"); done
  missing=("${filtered[@]+"${filtered[@]}"}")
fi

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing system packages: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

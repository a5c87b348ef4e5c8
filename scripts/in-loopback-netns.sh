#!/bin/sh
# Runs a command in a network namespace of its own that holds loopback addresses only: lo
# (127.0.0.1) and a veth pair whose v0 carries 127.0.0.2/32. Janus gathers no media candidates
# on an interface flagged LOOPBACK, so calls in tests run over v0, and nothing in the namespace
# can reach beyond this machine. Needs root (CI has it).
set -eu
if [ "$(id -u)" -ne 0 ]; then
  echo "in-loopback-netns.sh needs root to make a network namespace" >&2
  exit 1
fi
exec unshare -n sh -c 'set -e
ip link set lo up
ip link add v0 type veth peer name v1
ip addr add 127.0.0.2/32 dev v0
sysctl -qw net.ipv6.conf.v0.disable_ipv6=1 net.ipv6.conf.v1.disable_ipv6=1
ip link set v1 up
ip link set v0 up
exec "$@"' sh "$@"

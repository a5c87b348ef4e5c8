#!/usr/bin/env bash
# Builds the web client into dist/ (the folder the service serves and the host embeds).
set -euo pipefail
cd "$(dirname "$0")/.."
npx vite build --logLevel warn

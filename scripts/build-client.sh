#!/usr/bin/env bash
# Builds the web client into dist/ (the folder the service serves and the host embeds), with
# Brotli and gzip copies of its text files for the service to send to browsers that take them.
set -euo pipefail
cd "$(dirname "$0")/.."
npx vite build --logLevel warn
node scripts/compress-client.mjs dist

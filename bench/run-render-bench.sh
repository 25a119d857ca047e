#!/usr/bin/env bash
# Builds the program and runs the rendering benchmark (preview repaint, PDF export against
# djpeg from libjpeg-turbo, which is installed when missing).
# Usage: bench/run-render-bench.sh [WORK_FOLDER]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [[ "$(dpkg-query -W -f='${Status}' libjpeg-turbo-progs 2>/dev/null || true)" != "install ok installed" ]]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq libjpeg-turbo-progs >&2
fi
KVP_BUILD_TYPE=Release "$ROOT/scripts/setup.sh"
BUILD="${KVP_BUILD_DIR:-$ROOT/build}"
exec "$BUILD/bench/kvp-renderbench" "$BUILD/kelvo-pictarium" "$@"

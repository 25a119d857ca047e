#!/usr/bin/env bash
# Builds the program and runs the scan benchmark with its references (djpeg from
# libjpeg-turbo, vipsthumbnail from libvips), installing those when missing.
# Usage: bench/run-scan-bench.sh [WORK_FOLDER] [PICTURES]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
for pkg in libjpeg-turbo-progs libvips-tools; do
    if [[ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)" != "install ok installed" ]]; then
        apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$pkg" >&2
    fi
done
KVP_BUILD_TYPE=Release "$ROOT/scripts/setup.sh"
exec "${KVP_BUILD_DIR:-$ROOT/build}/bench/kvp-scanbench" "$@"

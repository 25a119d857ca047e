#!/usr/bin/env bash
# Builds the program and measures its start-up to the main window's first paint against
# a minimal Qt Widgets program, on Xvfb (installed and started when no display is set).
# Usage: bench/run-startup-bench.sh
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KVP_BUILD_TYPE=Release "$ROOT/scripts/setup.sh"
BUILD="${KVP_BUILD_DIR:-$ROOT/build}"
if [[ -z "${DISPLAY:-}" ]]; then
    if [[ "$(dpkg-query -W -f='${Status}' xvfb 2>/dev/null || true)" != "install ok installed" ]]; then
        apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq xvfb >&2
    fi
    Xvfb :97 -screen 0 1280x800x24 >/dev/null 2>&1 &
    XVFB=$!
    trap 'kill $XVFB' EXIT
    export DISPLAY=:97
    sleep 1
fi
"$BUILD/bench/kvp-startupbench" "$BUILD/kelvo-pictarium" "$BUILD/bench/kvp-minimal-widgets"

#!/usr/bin/env bash
# Builds the program (Release, in build-release/) and measures its start-up to the main
# window's first paint against a minimal Qt Widgets program, on Xvfb (installed and started
# when no display is set).
# Usage: bench/run-startup-bench.sh
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/prelude.sh"
if [[ -z "${DISPLAY:-}" ]]; then
    bench_install xvfb
    Xvfb :97 -screen 0 1280x800x24 >/dev/null 2>&1 &
    XVFB=$!
    trap 'kill $XVFB' EXIT
    export DISPLAY=:97
    sleep 1
fi
"$BUILD/bench/kvp-startupbench" "$BUILD/kelvo-pictarium" "$BUILD/bench/kvp-minimal-widgets"

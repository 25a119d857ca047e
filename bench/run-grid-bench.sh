#!/usr/bin/env bash
# Builds the program (Release, in build-release/) and runs the thumbnail grid
# benchmark (offscreen).
# Usage: bench/run-grid-bench.sh [WORK_FOLDER]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/prelude.sh"
QT_QPA_PLATFORM=offscreen exec "$BUILD/bench/kvp-gridbench" "$@"

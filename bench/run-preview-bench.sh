#!/usr/bin/env bash
# Builds the program (Release, in build-release/) and runs the design preview
# benchmark (offscreen).
# Usage: bench/run-preview-bench.sh [WORK_FOLDER]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/prelude.sh"
QT_QPA_PLATFORM=offscreen exec "$BUILD/bench/kvp-previewbench" "$@"

#!/usr/bin/env bash
# Builds the program (Release, in build-release/) and runs the big project benchmark: a
# project of 2,000 motives opened in the window (offscreen).
# Usage: bench/run-project-bench.sh [WORK_FOLDER]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/prelude.sh"
QT_QPA_PLATFORM=offscreen exec "$BUILD/bench/kvp-projectbench" "$@"

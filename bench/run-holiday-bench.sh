#!/usr/bin/env bash
# Builds the program (Release, in build-release/) and runs the holiday rules benchmark on
# the shipped rules.
# Usage: bench/run-holiday-bench.sh
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/prelude.sh"
QT_QPA_PLATFORM=offscreen exec "$BUILD/bench/kvp-holidaybench" "$ROOT/data/holidays"

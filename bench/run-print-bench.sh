#!/usr/bin/env bash
# Builds the program (Release, in build-release/) and runs the printing
# benchmark (CUPS with cups-pdf, offscreen).
# Usage: bench/run-print-bench.sh [WORK_FOLDER]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/prelude.sh"
QT_QPA_PLATFORM=offscreen exec "$BUILD/bench/kvp-printbench" "$@"

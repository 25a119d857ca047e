#!/usr/bin/env bash
# Builds the program and runs the printing benchmark (CUPS with cups-pdf) (offscreen).
# Usage: bench/run-grid-bench.sh [WORK_FOLDER]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KVP_BUILD_TYPE=Release "$ROOT/scripts/setup.sh"
QT_QPA_PLATFORM=offscreen exec "${KVP_BUILD_DIR:-$ROOT/build}/bench/kvp-printbench" "$@"

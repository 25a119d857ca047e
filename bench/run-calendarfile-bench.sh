#!/usr/bin/env bash
# Builds the program (Release, in build-release/) and measures hostile calendar files:
# export time and peak memory against a family calendar, and the window's waits.
# Usage: bench/run-calendarfile-bench.sh [WORK_FOLDER]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/prelude.sh"
bench_install time
work="${1:-$(mktemp -d -t kvp-calendarfile-bench.XXXXXX)}"
QT_QPA_PLATFORM=offscreen exec "$BUILD/bench/kvp-calendarfilebench" "$BUILD/kelvo-pictarium" "$work"

#!/usr/bin/env bash
# Builds the program (Release, in build-release/) and runs the rendering benchmark (preview
# repaint, PDF export against djpeg from libjpeg-turbo, which is installed when missing).
# Usage: bench/run-render-bench.sh [WORK_FOLDER]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/prelude.sh"
bench_install libjpeg-turbo-progs
exec "$BUILD/bench/kvp-renderbench" "$BUILD/kelvo-pictarium" "$@"

#!/usr/bin/env bash
# Builds the program (Release, in build-release/) and runs the scan benchmark with its
# references (djpeg from libjpeg-turbo, vipsthumbnail from libvips), installed when missing.
# Usage: bench/run-scan-bench.sh [WORK_FOLDER] [PICTURES]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/prelude.sh"
bench_install libjpeg-turbo-progs libvips-tools
exec "$BUILD/bench/kvp-scanbench" "$@"

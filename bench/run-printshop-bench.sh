#!/usr/bin/env bash
# Builds the program (Release, in build-release/) and times the print shop's PDF of a 13-page
# A3 calendar (bleed and crop marks; PDF/X-3 in CMYK) against the plain export.
# Usage: bench/run-printshop-bench.sh [WORK_FOLDER]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/prelude.sh"
exec "$BUILD/bench/kvp-printshopbench" "$BUILD/kelvo-pictarium" "$@"

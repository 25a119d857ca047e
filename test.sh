#!/usr/bin/env bash
# Builds Kelvo Pictarium (installing what is missing) and runs every test through CTest.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$ROOT/scripts/setup.sh"
cd "${KVP_BUILD_DIR:-$ROOT/build}"
ctest --output-on-failure -j"${KVP_JOBS:-2}" "$@"

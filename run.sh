#!/usr/bin/env bash
# Builds Kelvo Pictarium (installing what is missing) and runs it with the given arguments.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$ROOT/scripts/setup.sh"
exec "${KVP_BUILD_DIR:-$ROOT/build}/kelvo-pictarium" "$@"

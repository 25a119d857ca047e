#!/usr/bin/env bash
# Configures build-fuzz/ (or KVP_FUZZ_BUILD_DIR) with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer when it is not yet so configured, and builds the given fuzz
# programs (fuzz_<target>), all of them when none is given. Each links only the layer of
# its reader, so this compiles a small part of the program. Needs the packages of
# scripts/setup.sh (clang and libclang-rt-14-dev among them).
# Usage: fuzz/build-fuzz.sh [TARGET...]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KVP_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"

cached() { sed -n "s/^$1:[A-Z]*=//p" "$BUILD/CMakeCache.txt" 2>/dev/null || true; }
if [[ ! -f "$BUILD/build.ninja" || "$(cached KVP_FUZZ)" != ON ||
      "$(cached CMAKE_CXX_COMPILER)" != *clang++* ]]; then
    rm -f "$BUILD/CMakeCache.txt"
    CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKVP_FUZZ=ON \
        -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
fi

if (($#)); then
    cmake --build "$BUILD" -j"${KVP_JOBS:-2}" --target $(printf 'fuzz_%s ' "$@")
else
    cmake --build "$BUILD" -j"${KVP_JOBS:-2}" --target kvp_fuzz_targets
fi

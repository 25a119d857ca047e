#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each for the given number of seconds, growing the saved corpus in fuzz/corpus.
# Usage: fuzz/run-fuzz.sh [SECONDS] [TARGET...]
#        targets: store pcx project holidays language image metadata longtext owndates
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SECONDS_EACH="${1:-60}"
shift || true
TARGETS=("$@")
((${#TARGETS[@]})) || TARGETS=(store pcx project holidays language image metadata longtext owndates)
BUILD="$ROOT/build-fuzz"

for pkg in clang libclang-rt-14-dev; do
    if [[ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)" != "install ok installed" ]]; then
        apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$pkg" >&2
    fi
done
"$ROOT/scripts/setup.sh" # the packages the program itself needs

if [[ ! -f "$BUILD/build.ninja" ]]; then
    CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKVP_FUZZ=ON \
        -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
fi
cmake --build "$BUILD" -j2 --target $(printf 'fuzz_%s ' "${TARGETS[@]}")

# Allocation stacks make the sanitizer's bookkeeping the biggest cost of these targets; a
# finding is replayed with the default options (or ASAN_OPTIONS set by the caller) for them.
export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=0}"

for target in "${TARGETS[@]}"; do
    mkdir -p "$ROOT/fuzz/corpus/$target" "$BUILD/crashes/$target"
    echo "== $target: ${SECONDS_EACH}s"
    # 64 KB: room for a language file whose section header dwarfs its keys.
    max_len=65536
    QT_QPA_PLATFORM=offscreen "$BUILD/fuzz/fuzz_$target" -max_total_time="$SECONDS_EACH" \
        -max_len="$max_len" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$BUILD/crashes/$target/" "$ROOT/fuzz/corpus/$target" \
        2>"$BUILD/$target.log" || { tail -30 "$BUILD/$target.log"; exit 1; }
    # The executions and their speed, from libFuzzer's final statistics.
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$BUILD/$target.log")
    echo "$target: $runs executions in ${SECONDS_EACH}s ($((runs / SECONDS_EACH)) per second)"
done

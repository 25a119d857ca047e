#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-fuzz/ and runs each for the given number of seconds, starting from the saved
# corpus in fuzz/corpus/<target>. The inputs it finds go to build-fuzz/corpus/<target>;
# with KVP_FUZZ_MERGE=1 those that reach code the saved corpus does not are added to it (the
# test suite replays it). A target that finds a fault leaves the input in
# build-fuzz/crashes/<target>/ and its log in build-fuzz/<target>.log; the other targets
# still run, and the script fails at the end.
# Usage: fuzz/run-fuzz.sh [SECONDS] [TARGET...]
#        targets: those of fuzz/CMakeLists.txt, all of them by default
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SECONDS_EACH="${1:-60}"
shift || true
BUILD="${KVP_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"

"$ROOT/scripts/setup.sh" --packages-only # clang and libclang-rt-14-dev among them
"$ROOT/fuzz/build-fuzz.sh" "$@"
TARGETS=("$@")
((${#TARGETS[@]})) || mapfile -t TARGETS <"$BUILD/fuzz/targets.txt"

# Allocation stacks make the sanitizer's bookkeeping the biggest cost of these targets; a
# finding is replayed with the default options (or ASAN_OPTIONS set by the caller) for them.
export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=0}"
# Undefined behaviour is reported with the stack that led to it.
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

failed=()
for target in "${TARGETS[@]}"; do
    # 64 KB: room for a language file whose section header dwarfs its keys.
    max_len=65536
    rss_limit_mb=2048
    timeout=10
    asan="$ASAN_OPTIONS"
    case "$target" in
        owndates)
            # Calendar files are read up to 4 MB (MaxCalendarFileBytes). The reader needs
            # about 100 MB for the largest, twice that sanitized; AddressSanitizer's default
            # quarantine of freed memory (256 MB) would add more than the reader itself, so a
            # limit that fits it could not tell a reader that grows past its bounds. With
            # 16 MB the largest inputs peak near 230 MB. The expansion stops after 3 s a read
            # (two reads an input), and parsing 4 MB sanitized takes seconds more.
            max_len=4194304 rss_limit_mb=300 timeout=30
            asan="quarantine_size_mb=16:$ASAN_OPTIONS"
            ;;
    esac
    mkdir -p "$BUILD/corpus/$target" "$BUILD/crashes/$target"
    echo "== $target: ${SECONDS_EACH}s, inputs up to $max_len bytes, $rss_limit_mb MB, ${timeout}s an input"
    limits=(-max_len="$max_len" -rss_limit_mb="$rss_limit_mb" -timeout="$timeout")
    status=0
    QT_QPA_PLATFORM=offscreen ASAN_OPTIONS="$asan" "$BUILD/fuzz/fuzz_$target" "${limits[@]}" \
        -max_total_time="$SECONDS_EACH" -print_final_stats=1 \
        -artifact_prefix="$BUILD/crashes/$target/" "$BUILD/corpus/$target" \
        "$ROOT/fuzz/corpus/$target" 2>"$BUILD/$target.log" || status=$?
    # The executions and their speed, from libFuzzer's final statistics.
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$BUILD/$target.log")
    rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$BUILD/$target.log")
    echo "$target: ${runs:-0} executions in ${SECONDS_EACH}s" \
        "($((${runs:-0} / SECONDS_EACH)) per second), peak ${rss:-?} MB"
    if ((status)); then
        tail -40 "$BUILD/$target.log"
        echo "$target: FAILED (exit $status), input in $BUILD/crashes/$target/"
        failed+=("$target")
    elif [[ "${KVP_FUZZ_MERGE:-0}" == 1 ]]; then
        QT_QPA_PLATFORM=offscreen ASAN_OPTIONS="$asan" "$BUILD/fuzz/fuzz_$target" "${limits[@]}" \
            -merge=1 "$ROOT/fuzz/corpus/$target" "$BUILD/corpus/$target" \
            2>"$BUILD/$target.merge.log" || { tail -20 "$BUILD/$target.merge.log"; failed+=("$target"); }
        grep -h '^MERGE-OUTER: [0-9]* new files' "$BUILD/$target.merge.log" || true
    fi
done
if ((${#failed[@]})); then
    echo "targets with findings: ${failed[*]}" >&2
    exit 1
fi

#!/usr/bin/env bash
# Builds Kelvo Pictarium (installing what is missing) and runs every test through CTest.
# Usage: ./test.sh [--sanitize] [CTEST-ARGS...]
#   --sanitize  builds a Debug build with AddressSanitizer and UndefinedBehaviorSanitizer in
#               build-sanitize/ and runs the tests there; any report of theirs fails the run,
#               including one from a program a test starts (the program aborts).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

sanitize=0
ctest_args=()
for arg in "$@"; do
    if [[ "$arg" == --sanitize ]]; then
        sanitize=1
    else
        ctest_args+=("$arg")
    fi
done

if ((sanitize)); then
    # KVP_SANITIZE=1 also tells a test that it runs sanitized (a limit on address space, for
    # one, cannot be tested under AddressSanitizer).
    export KVP_SANITIZE=1 KVP_BUILD_TYPE=Debug
    export KVP_BUILD_DIR="${KVP_SANITIZE_BUILD_DIR:-$ROOT/build-sanitize}"
fi

"$ROOT/scripts/setup.sh"
cd "${KVP_BUILD_DIR:-$ROOT/build}"

if ((!sanitize)); then
    exec ctest --output-on-failure -j"${KVP_JOBS:-2}" "${ctest_args[@]}"
fi

# AddressSanitizer and LeakSanitizer write each report to a file of its own
# (report.<program>.<pid>), so that one from a program a test starts is not lost in output the
# test reads or throws away. UndefinedBehaviorSanitizer, linked with AddressSanitizer, writes to
# standard error whatever log_path says; it aborts the program all the same.
REPORTS="$PWD/sanitizer-reports"
rm -rf "$REPORTS"
mkdir -p "$REPORTS"
common="log_path=$REPORTS/report:log_exe_name=1:strip_path_prefix=$ROOT/"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=1:check_initialization_order=1:$common"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:$common"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"

status=0
ctest --output-on-failure -j"${KVP_JOBS:-2}" "${ctest_args[@]}" || status=$?

shopt -s nullglob
reports=("$REPORTS"/report.*)
if ((${#reports[@]})); then
    for report in "${reports[@]}"; do
        echo "==== ${report#"$PWD/"}"
        cat "$report"
    done
    echo "${#reports[@]} sanitizer report(s), kept in $REPORTS" >&2
    status=1
fi
exit "$status"

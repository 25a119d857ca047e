# Sourced by the benchmark scripts: builds a Release build of its own (build-release/, or
# KVP_BENCH_BUILD_DIR), so that a benchmark never measures whatever build type build/ holds,
# and says which build it measures. Sets BUILD to that folder.
# shellcheck shell=bash
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${KVP_BENCH_BUILD_DIR:-$ROOT/build-release}"
KVP_BUILD_TYPE=Release KVP_SANITIZE=0 KVP_BUILD_DIR="$BUILD" "$ROOT/scripts/setup.sh"
commit="$(git -C "$ROOT" describe --always --dirty 2>/dev/null || echo unknown)"
echo "Measured build: $BUILD ($(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$BUILD/CMakeCache.txt"), commit $commit)"
# Installs the Debian packages named when one is missing (a reference program).
bench_install() {
    local missing=() pkg
    for pkg in "$@"; do
        [[ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)" == "install ok installed" ]] ||
            missing+=("$pkg")
    done
    if ((${#missing[@]})); then
        apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >&2
    fi
}
# Qt warns on every start without a runtime folder (a root shell without a login session
# has none): the benchmarks and the programs they start get one of their own.
if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
    XDG_RUNTIME_DIR="$(mktemp -d -t kvp-bench-runtime.XXXXXX)"
    export XDG_RUNTIME_DIR
fi

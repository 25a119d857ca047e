#!/usr/bin/env bash
# Shared by run.sh and test.sh: installs the Debian packages the build and the
# tests need (only when one is missing), then configures and builds incrementally.
# With --packages-only (fuzz/run-fuzz.sh) it stops after the packages.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${KVP_BUILD_DIR:-$ROOT/build}"

PACKAGES=(
    cmake g++ ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins libgl-dev
    libexiv2-dev libopenjp2-7-dev libical-dev
    fonts-dejavu-core fonts-liberation
    poppler-utils
    ghostscript libqpdf-dev liblcms2-dev libjpeg-dev
    # libtiff's complaints about a TIFF are kept for the picture instead of standard error.
    libtiff-dev
    cups cups-client printer-driver-cups-pdf
    qt6-translations-l10n
    xvfb xauth
    python3
    dpkg-dev lintian desktop-file-utils appstream shared-mime-info
    # The libFuzzer programs (fuzz/, the fuzz_build test); llvm's symbolizer names the
    # functions in their sanitizer reports.
    clang libclang-rt-14-dev llvm
)

missing=()
for pkg in "${PACKAGES[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
if ((${#missing[@]})); then
    echo "Installing missing packages: ${missing[*]}" >&2
    SUDO=""
    [[ $(id -u) -eq 0 ]] || SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi
[[ "${1:-}" == --packages-only ]] && exit 0

# KVP_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer (test.sh --sanitize
# does so in its own folder). A folder is configured again when it was configured with the
# other setting, or with another build type than KVP_BUILD_TYPE asks for.
SANITIZE=OFF
[[ "${KVP_SANITIZE:-0}" == 1 ]] && SANITIZE=ON
BUILD_TYPE="${KVP_BUILD_TYPE:-RelWithDebInfo}"
cached() { sed -n "s/^$1:[A-Z]*=//p" "$BUILD_DIR/CMakeCache.txt" 2>/dev/null || true; }
cached_sanitize=$(cached KVP_SANITIZE)
if [[ ! -f "$BUILD_DIR/build.ninja" ]] ||
   [[ "${cached_sanitize:-OFF}" != "$SANITIZE" ]] ||
   [[ -n "${KVP_BUILD_TYPE:-}" && "$(cached CMAKE_BUILD_TYPE)" != "$KVP_BUILD_TYPE" ]]; then
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" \
        -DKVP_SANITIZE="$SANITIZE" >&2
fi
cmake --build "$BUILD_DIR" -j"${KVP_JOBS:-2}" >&2

#!/usr/bin/env bash
# Shared by run.sh and test.sh: installs the Debian packages the build and the
# tests need (only when one is missing), then configures and builds incrementally.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${KVP_BUILD_DIR:-$ROOT/build}"

PACKAGES=(
    cmake g++ ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins libgl-dev
    libexiv2-dev libopenjp2-7-dev
    fonts-dejavu-core fonts-liberation
    poppler-utils
    cups cups-client printer-driver-cups-pdf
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

if [[ ! -f "$BUILD_DIR/build.ninja" ]]; then
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${KVP_BUILD_TYPE:-RelWithDebInfo}" >&2
fi
cmake --build "$BUILD_DIR" -j"${KVP_JOBS:-2}" >&2

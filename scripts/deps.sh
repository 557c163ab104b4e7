#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the application need,
# only those that are missing. Usage: scripts/deps.sh [run | package | bench | sanitize]
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-image-formats-plugins libgl-dev zlib1g-dev libpng-dev
    fonts-dejavu-core
)
if [ "${1:-}" = run ]; then
    packages+=(xvfb)
fi
if [ "${1:-}" = package ]; then
    packages+=(dpkg-dev fakeroot)
fi
# The sanitizer builds use clang (its sanitizer runtimes come with it).
if [ "${1:-}" = sanitize ]; then
    packages+=(clang)
fi
# OpenCV's cv::remap runs beside the bilinear renderer in the benchmarks.
if [ "${1:-}" = bench ]; then
    packages+=(libopencv-dev)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"

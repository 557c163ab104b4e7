#!/usr/bin/env bash
# Builds everything from a clean build folder and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
rm -rf build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)"

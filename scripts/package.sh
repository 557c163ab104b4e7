#!/usr/bin/env bash
# Builds the Debian package build-package/tovo_VERSION_amd64.deb (installs
# under /usr). Install it with: sudo apt install ./build-package/tovo_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh package
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTOVO_BUILD_TESTS=OFF -DTOVO_BUILD_BENCHMARKS=OFF
cmake --build build-package -j4
(cd build-package && cpack -G DEB)
ls -1 build-package/tovo_*.deb

#!/usr/bin/env bash
# Builds the application and launches it with the default picture.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
app=build/app/tovo
if [ ! -x "$app" ]; then
    # Until the application exists, the platform layer's demo stands in.
    app=build/bin/platform-demo
fi
if [ ! -x "$app" ]; then
    echo "Nothing to launch yet: the build holds neither the application nor the platform demo."
    exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting on a virtual X server."
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$app" "$@"
fi
exec "$app" "$@"

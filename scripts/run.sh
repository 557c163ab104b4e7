#!/usr/bin/env bash
# Builds the application (only what it needs: the tests are the test
# command's) and launches it with the files given, or the default picture.
set -euo pipefail

# Files are named relative to the folder the command was started in.
args=()
for arg in "$@"; do
    if [[ "$arg" != -* && "$arg" != /* ]]; then
        arg="$PWD/$arg"
    fi
    args+=("$arg")
done

cd "$(dirname "$0")/.."
bash scripts/deps.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target application
app=build/app/tovo
if [ ! -x "$app" ]; then
    echo "The build did not make the application ($app)."
    exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting on a virtual X server."
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$app" "${args[@]}"
fi
exec "$app" "${args[@]}"

#!/usr/bin/env bash
# Installs what is missing, builds and starts the engine in Zenthra/ (its run directory).
# Without a display it runs as a dedicated server on the bundled demo world.
# Arguments are passed to the engine, e.g.: scripts/run-engine.sh -clNoFullscreen
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"

cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build/release"

cd "$root/Zenthra"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    exec "$root/build/release/Zenthra/Zenthra" -runMode 2 "$@"
fi
exec "$root/build/release/Zenthra/Zenthra" "$@"

#!/bin/sh
# Rebuilds the worlds of this directory from their map source files with the small world builder
# ZnBuildWorld (built with the rest: cmake --build <build dir> --target ZnBuildWorld).
# Usage: BuildWorlds.sh [build dir]   (default: build/release below the repository root)
set -e
Here=$(cd "$(dirname "$0")" && pwd)
Root=$(cd "$Here/../../../.." && pwd)
Build=${1:-$Root/build/release}
cmake --build "$Build" --target ZnBuildWorld
cd "$Root/Zenthra"
for Map in Games/Fraymark/Worlds/*.zmap; do
    "$Build/Tools/WorldBuilder/ZnBuildWorld" Games/Fraymark "$Map" "${Map%.zmap}.zw"
    echo "built ${Map%.zmap}.zw"
done

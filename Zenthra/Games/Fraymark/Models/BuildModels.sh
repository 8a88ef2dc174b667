#!/bin/sh
# Rebuilds the game's own player models with the small model builder ZnBuildModels (built with
# the rest: cmake --build <build dir> --target ZnBuildModels).
# Usage: BuildModels.sh [build dir]   (default: build/release below the repository root)
set -e
Here=$(cd "$(dirname "$0")" && pwd)
Root=$(cd "$Here/../../../.." && pwd)
Build=${1:-$Root/build/release}
cmake --build "$Build" --target ZnBuildModels
"$Build/Tools/ModelBuilder/ZnBuildModels" "$Root/Zenthra/Games/Fraymark"
echo "built $Here/Players/Trooper.mdl"

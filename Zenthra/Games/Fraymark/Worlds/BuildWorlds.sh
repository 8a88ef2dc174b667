#!/bin/sh
# Rebuilds the worlds of this directory with the small world builder ZnBuildWorld (built with the
# rest: cmake --build <build dir> --target ZnBuildWorld). The Showpiece's map source and the assets
# it places are written by their generators first (python3): Worlds/MakeShowpiece.py,
# Models/Showpiece/MakeModels.py and Plants/Showpiece/MakeTextures.py.
# Usage: BuildWorlds.sh [build dir]   (default: build/release below the repository root)
set -e
Here=$(cd "$(dirname "$0")" && pwd)
Root=$(cd "$Here/../../../.." && pwd)
Build=${1:-$Root/build/release}
Game="$Root/Zenthra/Games/Fraymark"
python3 "$Game/Models/Showpiece/MakeModels.py"
python3 "$Game/Plants/Showpiece/MakeTextures.py"
python3 "$Game/Worlds/MakeShowpiece.py"
cmake --build "$Build" --target ZnBuildWorld
cd "$Root/Zenthra"
for Map in Games/Fraymark/Worlds/*.zmap; do
    "$Build/Tools/WorldBuilder/ZnBuildWorld" Games/Fraymark "$Map" "${Map%.zmap}.zw"
    echo "built ${Map%.zmap}.zw"
done

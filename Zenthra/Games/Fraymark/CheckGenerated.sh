#!/bin/sh
# Checks that the Showpiece's generated files are what their generators write now: each
# generator writes into a fresh directory, and every file must equal the committed one.
set -e
Game=$(cd "$(dirname "$0")" && pwd)
Out=$(mktemp -d)
trap 'rm -rf "$Out"' EXIT
Status=0
check() {   # generator, committed directory, files...
    Gen=$1; Dir=$2; shift 2
    mkdir -p "$Out/$Dir"
    python3 "$Game/$Gen" "$Out/$Dir"
    for F in "$@"; do
        if ! cmp -s "$Out/$Dir/$F" "$Game/$Dir/$F"; then
            echo "$Dir/$F differs from what $Gen writes" >&2
            Status=1
        fi
    done
}
check Models/Showpiece/MakeModels.py Models/Showpiece Totem.md5 Totem.md5mesh Totem_Sway.md5anim Crate.ase Prism.lwo
check Plants/Showpiece/MakeTextures.py Plants/Showpiece Bark.png Leaf.png
check Worlds/MakeShowpiece.py Worlds Showpiece.zmap
exit $Status

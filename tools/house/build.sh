#!/usr/bin/env bash
# Rebuilds Shadow Hill House from its description: the scene, prefabs, materials and mesh
# (generate.py), the textures (sh_house_textures) and both lighting sets (sh_bake_lighting).
# Every step is deterministic, so running it again changes nothing unless the description did.
#
#   tools/house/build.sh [BUILD_DIR]     (default build/ci, built first)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build/ci}
cmake --build "$build" -j6 --target sh_house_textures sh_bake_lighting
python3 "$here/generate.py" "$root/assets"
"$build/tools/house/sh_house_textures" "$here/textures.json" "$root/assets"
"$build/tools/lighting/sh_bake_lighting" --assets "$root/assets"

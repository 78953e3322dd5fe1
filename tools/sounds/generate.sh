#!/usr/bin/env bash
# Makes every sound the game ships, from nothing but sox and espeak-ng: assets/GameSounds/ (one
# clip per Sound value, the ghost's folders, the radio, the truck, the rituals, ambience and music)
# and assets/PhrasesSound/ (each phrase in each voice set), each clip with its caption sidecar.
# The same tools give the same bytes, so regenerating changes nothing unless a recipe changed.
#
#   tools/sounds/generate.sh          regenerate into the repository's assets/
#   tools/sounds/check.sh             measure what was made (peak, length, rate, channels)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
ASSETS=${ASSETS:-$(cd "$here/../.." && pwd)/assets}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export LC_ALL=C

for tool in sox soxi espeak-ng awk; do
  command -v "$tool" >/dev/null || { echo "generate.sh: $tool is missing (scripts/install-deps installs it)" >&2; exit 1; }
done

# shellcheck source=lib.sh
source "$here/lib.sh"
for part in parts doors tools truck player ghost ambience; do
  # shellcheck disable=SC1090
  source "$here/$part.sh"
done

# Everything in these folders is made here: start clean so no stale clip survives.
rm -rf "$ASSETS/GameSounds" "$ASSETS/PhrasesSound"

echo "Doors";    make_doors
echo "Tools";    make_tools
echo "Truck";    make_truck
echo "Player";   make_player
echo "Ghost";    make_ghost
echo "Ambience"; make_ambience
echo "Done: $(find "$ASSETS/GameSounds" "$ASSETS/PhrasesSound" -name '*.wav' -o -name '*.ogg' | wc -l) clips," \
  "$(du -ck "$ASSETS/GameSounds" "$ASSETS/PhrasesSound" | tail -1 | cut -f1) KB"

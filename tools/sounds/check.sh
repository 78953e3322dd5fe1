#!/usr/bin/env bash
# Measures every shipped clip with sox (we cannot listen in CI): rate, channels, length, peak and
# RMS level, and whether it has its caption. Fails when a clip is not 44.1 kHz, peaks above
# -1 dBFS, is stereo outside Music/, or has no caption sidecar.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
ASSETS=${ASSETS:-$(cd "$here/../.." && pwd)/assets}
export LC_ALL=C
status=0
printf '%-40s %6s %3s %7s %7s %7s\n' clip rate ch seconds peak rms
while IFS= read -r file; do
  path=${file#"$ASSETS/"}
  path=${path%.*}
  rate=$(soxi -r "$file")
  channels=$(soxi -c "$file")
  seconds=$(soxi -D "$file")
  read -r peak rms < <(sox "$file" -n stats 2>&1 | awk '/^Pk lev dB/ { p = $4 } /^RMS lev dB/ { r = $4 } END { print p, r }')
  printf '%-40s %6s %3s %7.2f %7s %7s\n' "$path" "$rate" "$channels" "$seconds" "$peak" "$rms"
  problem=()
  [[ $rate == 44100 ]] || problem+=("not 44.1 kHz")
  [[ $(awk "BEGIN { print ($peak <= -0.95) }") == 1 ]] || problem+=("peaks above -1 dBFS")
  [[ $channels == 1 || $path == GameSounds/Music/* ]] || problem+=("positional clips are mono")
  [[ -f "$ASSETS/$path.caption.json" ]] || problem+=("no caption")
  if ((${#problem[@]})); then
    echo "  ^ ${problem[*]}" >&2
    status=1
  fi
done < <(find "$ASSETS/GameSounds" "$ASSETS/PhrasesSound" \( -name '*.wav' -o -name '*.ogg' \) | sort)
echo "total: $(du -ck "$ASSETS/GameSounds" "$ASSETS/PhrasesSound" | tail -1 | cut -f1) KB"
exit $status

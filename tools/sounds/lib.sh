# Shared steps of the sound generators (sourced, not run). Every step works on float WAV scratch
# files named without extension in $WORK; `finish` writes the shipped clip with its caption.
# sox runs with -R, so its noise and dither repeat exactly: the same script gives the same bytes.

RATE=44100

# calc EXPRESSION: arithmetic on decimals (awk; bc is not everywhere).
calc() { awk "BEGIN { print ($1) }"; }

# sox with repeatable randomness, quiet unless it fails.
sx() { sox -R -V1 "$@"; }

# gen NAME SECONDS SYNTH-ARGS... [-- EFFECTS...]: a mono synth layer.
gen() {
  local name=$1 len=$2
  shift 2
  local synth=() effects=()
  while (($#)) && [[ $1 != -- ]]; do synth+=("$1"); shift; done
  (($#)) && shift
  effects=("$@")
  sx -n -r $RATE -c 1 -e floating-point -b 32 "$WORK/$name.wav" synth "$len" "${synth[@]}" "${effects[@]}"
}

# quiet NAME SECONDS: silence.
quiet() { sx -n -r $RATE -c 1 -e floating-point -b 32 "$WORK/$1.wav" trim 0 "$2"; }

# fx IN OUT EFFECTS...: an effect chain from one layer to another (mono kept).
fx() {
  local in=$1 out=$2
  shift 2
  sx "$WORK/$in.wav" -e floating-point -b 32 "$WORK/$out.wav.tmp.wav" "$@" remix -
  mv "$WORK/$out.wav.tmp.wav" "$WORK/$out.wav"
}

# at IN OUT SECONDS: the layer moved later by SECONDS.
at() { fx "$1" "$2" pad "$3"; }

# mix OUT LAYER[:VOLUME]...: layers summed, each at its volume (default 1).
mix() {
  local out=$1
  shift
  local args=()
  local layer name volume
  for layer in "$@"; do
    name=$layer volume=1
    if [[ $layer == *:* ]]; then name=${layer%%:*} volume=${layer#*:}; fi
    args+=(-v "$volume" "$WORK/$name.wav")
  done
  if (($# == 1)); then
    sx "${args[@]}" -e floating-point -b 32 "$WORK/$out.wav"
  else
    sx -m "${args[@]}" -e floating-point -b 32 "$WORK/$out.wav"
  fi
}

# join OUT LAYER...: layers one after another.
join() {
  local out=$1
  shift
  local files=()
  for layer in "$@"; do files+=("$WORK/$layer.wav"); done
  sx "${files[@]}" -e floating-point -b 32 "$WORK/$out.wav"
}

# speak OUT VOICE WORDS-PER-MINUTE PITCH TEXT: espeak-ng, brought to 44.1 kHz float.
speak() {
  local out=$1 voice=$2 speed=$3 pitch=$4 text=$5
  espeak-ng -v "$voice" -s "$speed" -p "$pitch" -w "$WORK/$out.speech.wav" "$text"
  sx "$WORK/$out.speech.wav" -r $RATE -e floating-point -b 32 "$WORK/$out.wav"
}

# loop IN OUT SECONDS CROSSFADE: a clip of SECONDS that loops without a seam. IN must be at least
# SECONDS + CROSSFADE long; its stretch after SECONDS is faded into the start.
loop() {
  local in=$1 out=$2 len=$3 cross=$4
  sx "$WORK/$in.wav" -e floating-point -b 32 "$WORK/$out.head.wav" trim 0 "$cross" fade q "$cross"
  sx "$WORK/$in.wav" -e floating-point -b 32 "$WORK/$out.tail.wav" trim "$len" "$cross" reverse fade q "$cross" reverse
  sx "$WORK/$in.wav" -e floating-point -b 32 "$WORK/$out.body.wav" trim "$cross" "$(calc "$len - $cross")"
  sx -m -v 1 "$WORK/$out.head.wav" -v 1 "$WORK/$out.tail.wav" -e floating-point -b 32 "$WORK/$out.seam.wav"
  sx "$WORK/$out.seam.wav" "$WORK/$out.body.wav" -e floating-point -b 32 "$WORK/$out.wav"
}

# peak_db FILE: the highest sample level of a sound file, in dBFS.
peak_db() { sox "$1" -n stats 2>&1 | awk '/^Pk lev dB/ { print $4 }'; }

# norm NAME: the layer peak-normalised to -1 dBFS, so that mix volumes set the balance.
norm() { fx "$1" "$1" gain -n -1; }

# caption_json TEXT: the sidecar record of a caption.
caption_json() {
  local text=${1//\\/\\\\}
  text=${text//\"/\\\"}
  printf '{"kind": "record", "class": "ClipCaption", "fields": {"text": "%s"}}\n' "$text"
}

# finish LAYER ASSET-PATH CAPTION [stereo]: the shipped clip, peak-normalised to -1 dBFS, 44.1 kHz,
# 16-bit mono (or stereo). Clips up to 0.7 s stay WAV; longer ones become Ogg Vorbis, normalised
# a little lower so that decoding cannot push a peak past -1 dBFS.
finish() {
  local layer=$1 path=$2 caption=$3 channels=1
  [[ ${4:-} == stereo ]] && channels=2
  local dest="$ASSETS/$path"
  mkdir -p "$(dirname "$dest")"
  rm -f "$dest.wav" "$dest.ogg"
  local seconds
  seconds=$(soxi -D "$WORK/$layer.wav")
  if [[ $(calc "$seconds <= 0.7") == 1 ]]; then
    sx "$WORK/$layer.wav" -r $RATE -c $channels -b 16 -e signed-integer "$dest.wav" gain -n -1
  else
    # Vorbis may overshoot a sharp attack: encode again lower until the decoded peak is in bounds.
    local target=-1.5 peak tries=0
    while :; do
      sx "$WORK/$layer.wav" -r $RATE -c $channels -C "${OGG_QUALITY:-3}" "$dest.ogg" gain -n "$target"
      peak=$(peak_db "$dest.ogg")
      [[ $(calc "$peak <= -1.05") == 1 || $tries == 5 ]] && break
      target=$(calc "$target - ($peak + 1.05) - 0.1")
      tries=$((tries + 1))
    done
  fi
  caption_json "$caption" >"$dest.caption.json"
  echo "  $path ($(printf '%.2f' "$seconds") s)"
}

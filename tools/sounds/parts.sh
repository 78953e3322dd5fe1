# Instruments the clips are built from (sourced after lib.sh). Each writes one layer into $WORK.

# creak NAME SECONDS FROM-HZ TO-HZ BENDS BODY-HZ...: wood rubbing on wood: a buzz whose pitch
# slides and bends (sox `bend` triples: start,cents,length), shaped by the resonances of the door
# and roughened by grainy noise.
creak() {
  local name=$1 len=$2 from=$3 to=$4 bends=$5
  shift 5
  local filters=()
  for body in "$@"; do filters+=(bandpass "$body" 4q); done
  # shellcheck disable=SC2086
  gen "$name.buzz" "$len" sawtooth "$from:$to" -- bend $bends tremolo 11 35
  fx "$name.buzz" "$name.body" "${filters[@]}" gain 12
  gen "$name.grit" "$len" pinknoise -- bandpass "$1" 2q tremolo 70 80 gain -14
  norm "$name.body"
  norm "$name.grit"
  mix "$name" "$name.body" "$name.grit:0.35"
  fx "$name" "$name" fade q 0.06 "$len" 0.3 gain -n -1
}

# thud NAME SECONDS HZ: something heavy meeting wood: a falling low tone inside a burst of
# muffled noise.
thud() {
  local name=$1 len=$2 hz=$3
  gen "$name.tone" "$len" sine "$hz:$(calc "$hz * 0.6")" -- fade q 0.002 "$len" "$(calc "$len * 0.95")"
  gen "$name.noise" "$len" brownnoise -- lowpass 220 fade q 0.001 "$len" "$(calc "$len * 0.9")" gain 6
  norm "$name.tone"
  norm "$name.noise"
  mix "$name" "$name.tone:0.7" "$name.noise:0.5"
  fx "$name" "$name" fade t 0 "$len" "$(calc "$len * 0.7")" gain -n -1
}

# click NAME HZ: a dry mechanical click ringing briefly at HZ.
click() {
  local name=$1 hz=$2
  gen "$name.snap" 0.004 whitenoise -- highpass 1500
  gen "$name.ring" 0.03 sine "$hz" -- fade q 0 0.03 0.028 gain -10
  mix "$name" "$name.snap" "$name.ring"
  norm "$name"
}

# crackle NAME SECONDS DENSITY-HZ: random electrical clicks, about DENSITY a second (the zero
# crossings of slow noise, squared off and differentiated).
crackle() {
  local name=$1 len=$2 density=$3
  gen "$name" "$len" whitenoise -- lowpass "$density" lowpass "$density" gain 40 overdrive 100 0 highpass 2500 gain -n -1
}

# static NAME SECONDS: a radio between stations.
static() {
  local name=$1 len=$2
  gen "$name.hiss" "$len" whitenoise -- highpass 300 lowpass 4500 bandpass 1800 0.8q gain -n -1
  crackle "$name.pops" "$len" 30
  mix "$name" "$name.hiss:0.8" "$name.pops:0.3"
}

# bell NAME HZ SECONDS: a struck bell: inharmonic partials that die away at their own rates.
bell() {
  local name=$1 hz=$2 len=$3
  gen "$name.p1" "$len" sine "$hz" -- fade l 0.002 "$len" "$len"
  gen "$name.p2" "$len" sine "$(calc "$hz * 2.76")" -- fade l 0.002 "$len" "$(calc "$len * 0.9")" gain -8
  gen "$name.p3" "$len" sine "$(calc "$hz * 5.4")" -- fade l 0.002 "$len" "$(calc "$len * 0.99")" gain -14
  gen "$name.p4" "$(calc "$len * 0.4")" sine "$(calc "$hz * 8.93")" -- fade l 0.001 "$(calc "$len * 0.4")" "$(calc "$len * 0.4")" gain -18
  mix "$name" "$name.p1" "$name.p2" "$name.p3" "$name.p4"
  fx "$name" "$name" fade t 0 "$len" "$(calc "$len * 0.85")" gain -n -1
}

# voice NAME VOICE PITCH-CENTS TEXT [WPM [ESPEAK-PITCH]]: espeak-ng's voice, moved by PITCH-CENTS.
voice() {
  local name=$1 who=$2 cents=$3 text=$4
  speak "$name.raw" "$who" "${5:-130}" "${6:-40}" "$text"
  fx "$name.raw" "$name" pitch "$cents" gain -n -1
}

# ghost_voice NAME TEXT CENTS: the ghost speaking: a whisper and a demonic voice together, pitched
# down, thickened by an octave-down shadow, reverberant.
ghost_voice() {
  local name=$1 text=$2 cents=$3
  voice "$name.whisper" en-us+whisper "$cents" "$text" 110 30
  voice "$name.deep" en-us+Demonic "$cents" "$text" 110 20
  fx "$name.deep" "$name.shadow" pitch -1200 lowpass 900
  mix "$name.dry" "$name.whisper:1" "$name.deep:0.5" "$name.shadow:0.4"
  fx "$name.dry" "$name" pad 0 1.2 reverb 70 40 90 100 20 gain -n -1
}

# drone NAME SECONDS HZ: two detuned low saws beating against each other, darkened.
drone() {
  local name=$1 len=$2 hz=$3
  gen "$name" "$len" sawtooth "$hz" sawtooth mix "$(calc "$hz * 1.03")" -- lowpass 400 lowpass 300 tremolo 0.25 30 gain -n -1
}

# steps NAME SECONDS PERIOD: slow heavy footsteps on old boards, one every PERIOD seconds.
steps() {
  local name=$1 len=$2 period=$3
  thud "$name.one" 0.35 65
  quiet "$name.gap" "$(calc "$period - 0.35")"
  join "$name.pair" "$name.one" "$name.gap"
  local repeats
  repeats=$(awk "BEGIN { print int($len / $period) }")
  fx "$name.pair" "$name" repeat "$((repeats - 1))" reverb 40 60 60
  fx "$name" "$name" trim 0 "$len" gain -n -1
}

# The player: a heartbeat and panicked breathing during hunts, and the phrases said to the ghost in
# one voice set per character sex tag ("PhrasesSound/<tag>/<phrase>").

make_player() {
  # Heartbeat: low and physical, racing a little as the hunt goes on.
  gen hb.lub 0.12 sine 58:42 -- fade q 0.005 0.12 0.1 gain -n -1
  gen hb.dub 0.1 sine 50:38 -- fade q 0.005 0.1 0.09 gain -n -4
  gen hb.flesh 0.12 brownnoise -- lowpass 120 fade q 0.003 0.12 0.11 gain -n -6
  mix hb.l hb.lub hb.flesh
  quiet hb.in 0.11
  join hb.beat hb.l hb.in hb.dub
  local beats=() gap
  for gap in 0.45 0.45 0.43 0.42 0.4 0.38 0.36 0.34 0.33 0.32 0.31 0.3 0.29 0.28 0.28 0.27 0.27 0.26 0.26 0.25; do
    quiet "hb.rest$gap" "$gap"
    beats+=(hb.beat "hb.rest$gap")
  done
  join hb "${beats[@]}"
  fx hb hb lowpass 200 gain 3
  finish hb GameSounds/Heartbeat "[your heart pounds]"

  # Player_panick: fast, shaky breathing: sharp inhales and trembling exhales.
  gen pp.in 0.32 pinknoise -- highpass 600 bandpass 2200 1q fade q 0.2 0.32 0.06 gain -n -1
  gen pp.out 0.42 pinknoise -- bandpass 1100 1.2q tremolo 9 40 fade q 0.03 0.42 0.3 gain -n -3
  quiet pp.hold 0.08
  join pp.breath pp.in pp.hold pp.out pp.hold
  fx pp.breath pp.shaky speed 1.08
  join pp pp.breath pp.shaky pp.breath pp.shaky pp.breath pp.shaky pp.breath pp.shaky pp.breath pp.shaky
  fx pp pp reverb 15 60 20
  finish pp GameSounds/Player_panick "[panicked breathing]"

  # Phrases: each voice set speaks every phrase, with a little room reverb.
  local set voice pitch
  for set in Male Female; do
    case $set in
      Male) voice=en-us+m3 pitch=38 ;;
      Female) voice=en-gb+f4 pitch=62 ;;
    esac
    phrase "$set" GiveMeASign "$voice" "$pitch" "Give me a sign!"
    phrase "$set" AreYouAngry "$voice" "$pitch" "Are you angry?"
  done
}

# phrase SET NAME VOICE PITCH TEXT: the clip captioned with the words in quotes.
phrase() {
  local set=$1 name=$2 voice=$3 pitch=$4 text=$5
  speak "ph.$set.$name" "$voice" 145 "$pitch" "$text"
  fx "ph.$set.$name" "ph.$set.$name" highpass 90 pad 0.05 0.5 reverb 30 50 40 60
  finish "ph.$set.$name" "PhrasesSound/$set/$name" "\"$text\""
}

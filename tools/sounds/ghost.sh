# The ghost: layered noise, pitch-shifted voices and reverb. Screams and hunts are loud and close,
# whispers are wet and far, the radio's replies come through static.

# scream NAME VOICE CENTS TEXT SCREECH-FROM SCREECH-TO: a voice pushed past breaking over a
# synthetic screech and a burst of noise.
scream() {
  local name=$1 who=$2 cents=$3 text=$4 from=$5 to=$6
  voice "$name.voice" "$who" "$cents" "$text" 95 99
  fx "$name.voice" "$name.voice" overdrive 18 40 trim 0 1.8 fade q 0.02 1.8 0.5
  gen "$name.screech" 1.8 sawtooth "$from:$to" -- bend 0.2,300,0.3 0.9,-500,0.8 tremolo 17 45 \
    bandpass "$(calc "($from + $to) / 2")" 2q fade q 0.03 1.8 0.9 gain -n -1
  gen "$name.air" 1.8 whitenoise -- highpass 3000 fade q 0.01 1.8 1.5 gain -n -1
  mix "$name" "$name.voice:0.9" "$name.screech:0.45" "$name.air:0.15"
  fx "$name" "$name" pad 0 0.8 reverb 60 30 80
}

# hunt NAME SECONDS STEP-PERIOD TEXT CENTS DRONE-HZ: a hunt: heavy steps coming, a growl under a
# dissonant drone, and the ghost's voice now and then.
hunt() {
  local name=$1 len=$2 period=$3 text=$4 cents=$5 hz=$6
  steps "$name.steps" "$len" "$period"
  drone "$name.drone" "$len" "$hz"
  gen "$name.growl" "$len" brownnoise -- lowpass 500 tremolo 33 100 tremolo 0.4 60 bandpass 300 1q gain -n -1
  ghost_voice "$name.voice" "$text" "$cents"
  at "$name.voice" "$name.voice" 2
  fx "$name.voice" "$name.voice2" reverse reverb 50 reverse
  at "$name.voice2" "$name.voice2" "$(calc "$len / 2")"
  mix "$name" "$name.steps:0.9" "$name.drone:0.5" "$name.growl:0.35" "$name.voice:0.7" "$name.voice2:0.5"
  fx "$name" "$name" trim 0 "$len" fade q 1 "$len" 1.5
}

# prehunt NAME SECONDS TEXT CENTS DRONE-HZ: the house holding its breath: a rising swell and a
# whisper that promises the hunt.
prehunt() {
  local name=$1 len=$2 text=$3 cents=$4 hz=$5
  gen "$name.rise" "$len" sawtooth "$hz:$(calc "$hz * 2")" sawtooth mix "$(calc "$hz * 1.06"):$(calc "$hz * 2.1")" -- \
    lowpass 600 fade l "$len" gain -n -1
  gen "$name.wind" "$len" pinknoise -- bandpass 900 0.7q fade l "$len" gain -n -1
  ghost_voice "$name.voice" "$text" "$cents"
  fx "$name.voice" "$name.voice" reverse reverb 80 reverse
  at "$name.voice" "$name.voice" 1
  mix "$name" "$name.rise:0.6" "$name.wind:0.3" "$name.voice:1"
  fx "$name" "$name" trim 0 "$len" fade q 0.5 "$len" 0.4
}

# reply NAME TEXT CENTS: the ghost's answer on the spirit box: a distorted voice chopped by the
# sweep, inside radio static.
reply() {
  local name=$1 text=$2 cents=$3
  voice "$name.voice" en-us+Demonic "$cents" "$text" 100 25
  fx "$name.voice" "$name.voice" highpass 350 lowpass 3000 overdrive 12 20 tremolo 9 55 pad 0.3 0.4
  local len
  len=$(soxi -D "$WORK/$name.voice.wav")
  static "$name.static" "$len"
  fx "$name.static" "$name.static" tremolo 13 50
  mix "$name" "$name.voice:1" "$name.static:0.3"
  fx "$name" "$name" fade q 0.05 "$len" 0.15
}

make_ghost() {
  # The scream of a killed player's jump scare, and the patrol's screams.
  scream gs en-us+f4 600 "Aaaaaaaaah!" 1100 1600
  finish gs GameSounds/Ghost_scream "[the ghost screams in your face]"
  scream s1 en-us+f2 700 "Aaaaaaaaah!" 1300 1900
  finish s1 GameSounds/GhostScreams/Scream01 "[a piercing shriek]"
  scream s2 en-us+Demonic -500 "Nooooooo" 250 180
  finish s2 GameSounds/GhostScreams/Scream02 "[a furious roar]"
  scream s3 en-gb+f5 300 "Aaaaaaah" 700 450
  finish s3 GameSounds/GhostScreams/Scream03 "[a long wail]"
  voice s4.laugh en-us+Demonic -600 "Hahahaha" 120 60
  fx s4.laugh s4 overdrive 8 20 pad 0 1 reverb 80 40 100 100 15 echo 0.8 0.7 180 0.35
  finish s4 GameSounds/GhostScreams/Scream04 "[a cruel laugh]"

  # Hunts: each lasts past a short hunt; the ghost's own voice rides on top.
  hunt h1 16 0.75 "I can see you." -300 43
  finish h1 GameSounds/GhostHunt/Hunt01 "[heavy footsteps and growling]"
  hunt h2 16 0.6 "Come out. Come out." -200 49
  finish h2 GameSounds/GhostHunt/Hunt02 "[something stalks closer, whispering]"
  hunt h3 16 0.45 "You cannot hide from me." -400 37
  finish h3 GameSounds/GhostHunt/Hunt03 "[running footsteps and a snarl]"

  # Pre-hunts: the warning before the lights die.
  prehunt p1 8 "It is time." -300 55
  finish p1 GameSounds/GhostPreHunt/PreHunt01 "[whispering: it is time]"
  prehunt p2 8 "Hide." -500 48
  finish p2 GameSounds/GhostPreHunt/PreHunt02 "[whispering: hide]"
  prehunt p3 8 "I am coming for you." -200 61
  finish p3 GameSounds/GhostPreHunt/PreHunt03 "[whispering: I am coming for you]"

  # Spirit box replies.
  local n=1 words
  for words in "Here." "Behind you." "Leave." "Die." "Yes." "Run."; do
    reply "r$n" "$words" "-$((250 + 50 * n))"
    finish "r$n" "GameSounds/GhostReplies/Reply0$n" "[radio voice: \"${words%.}\"]"
    n=$((n + 1))
  done

  # GhostDeath: a wail falling away while the ghost comes apart into hiss and shimmer.
  voice gd.wail en-us+Demonic -300 "Nooooooo" 70 70
  fx gd.wail gd.wail bend 0.2,-700,1.6 fade q 0.05 0 1
  gen gd.fall 3 sawtooth 600:90 -- bandpass 700 2q tremolo 6 40 fade q 0.05 3 1.5 gain -n -1
  gen gd.shimmer 3.2 whitenoise -- highpass 4000 tremolo 23 80 fade q 1 3.2 1.8 gain -n -1
  at gd.shimmer gd.shimmer 0.6
  fx gd.wail gd.swell reverse reverb 90 reverse
  mix gd gd.wail:0.8 gd.fall:0.4 gd.shimmer:0.3 gd.swell:0.4
  fx gd gd pad 0 1 reverb 85 40 100
  finish gd GameSounds/GhostDeath "[the ghost shrieks and dissolves]"

  # Paralysis: caught by the cross: a strangled cry that freezes, and a crackle like ice.
  voice pa.cry en-gb+f5 500 "Aaaaaaah" 110 90
  fx pa.cry pa.cry overdrive 10 20 tremolo 40 70 trim 0 1.2 fade q 0.02 1.2 0.6
  crackle pa.ice 2.4 45
  fx pa.ice pa.ice fade q 0.4 2.4 1
  gen pa.hold 2.4 sine 1200:300 -- tremolo 11 60 fade q 0.1 2.4 1.2 gain -n -1
  mix pa pa.cry:0.9 pa.ice:0.35 pa.hold:0.25
  fx pa pa pad 0 0.6 reverb 60 40 80
  finish pa GameSounds/Paralysis "[the ghost shrieks, held fast]"

  # ExorcismChant: the book read aloud: Latin in two voices an octave apart, in a stone room.
  local text="Exorcizamus te, omnis immundus spiritus, omnis satanica potestas."
  speak ex.lead la+m3 85 30 "$text"
  fx ex.lead ex.lead gain -n -1
  fx ex.lead ex.low pitch -1200 lowpass 1500
  fx ex.lead ex.fifth pitch -500
  drone ex.drone "$(soxi -D "$WORK/ex.lead.wav")" 55
  mix ex ex.lead:0.8 ex.low:0.5 ex.fifth:0.3 ex.drone:0.25
  fx ex ex pad 0 1.5 reverb 90 30 100 100 30
  finish ex GameSounds/ExorcismChant "[a voice chants in Latin]"

  # ExorcismBackground: the house fighting back (loops): rumble, howling wind, a choir of drones.
  gen eb.rumble 8.6 brownnoise -- lowpass 90 tremolo 0.5 50 gain -n -1
  gen eb.wind 8.6 pinknoise -- bandpass 650 3q tremolo 0.25 70 flanger 0 6 0 70 0.1 gain -n -1
  drone eb.choir 8.6 110
  fx eb.choir eb.choir bandpass 700 1q chorus 0.6 0.9 55 0.4 0.3 2.5 -t
  mix eb.raw eb.rumble:0.6 eb.wind:0.35 eb.choir:0.3
  loop eb.raw eb 8 0.6
  finish eb GameSounds/ExorcismBackground "[the house shakes and howls]"
}

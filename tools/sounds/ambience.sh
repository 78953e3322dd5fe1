# Around the players: the success chime of the tuned camera, the empty house at night, and the
# menus' music. Music and ambience are 2D loops; the music is the one stereo clip.

make_ambience() {
  # SuccessConfig: the camera tuned to the ghost: three bell notes rising, bright in a cold room.
  bell sc.1 659.25 2
  bell sc.2 987.77 2
  bell sc.3 1318.5 2.2
  at sc.2 sc.2 0.18
  at sc.3 sc.3 0.36
  mix sc sc.1:0.6 sc.2:0.55 sc.3:0.5
  fx sc sc pad 0 0.6 reverb 60 40 80
  finish sc GameSounds/SuccessConfig "[a bright chime: the camera is tuned]"

  # HouseAmbience: wind around an old house, a low hum, now and then the timber settles (loops).
  gen ha.wind 31 pinknoise -- lowpass 900 bandpass 400 1q tremolo 0.1 70 flanger 0 4 0 60 0.1 gain -n -1
  gen ha.hum 31 sine 50 sine mix 100 -- tremolo 0.2 30 gain -n -1
  creak ha.c1 1.6 45 60 "0.2,-300,0.8 1,200,0.5" 900 240 600
  creak ha.c2 1.2 70 55 "0.1,250,0.5 0.7,-300,0.4" 1300 380 900
  at ha.c1 ha.c1 6
  at ha.c2 ha.c2 19
  mix ha.raw ha.wind:0.6 ha.hum:0.08 ha.c1:0.12 ha.c2:0.1
  fx ha.raw ha.raw reverb 70 60 100
  loop ha.raw ha 30 1
  OGG_QUALITY=1 finish ha GameSounds/HouseAmbience "[wind moans around the house]"

  # Music/MenuTheme: a slow dark drone in A minor with a few music-box notes drifting over it
  # (loops), spread to stereo by voicing each side a little differently.
  local side
  for side in left right; do
    local detune=1
    [[ $side == right ]] && detune=1.004
    gen "mt.$side.pad" 33 sawtooth "$(calc "55 * $detune")" sawtooth mix "$(calc "82.41 * $detune")" \
      sawtooth mix "$(calc "130.81 * $detune")" -- lowpass 500 tremolo 0.125 40 gain -n -1
    local notes=() t=2 hz
    for hz in 880 659.25 523.25 587.33 440 523.25 493.88 329.63; do
      bell "mt.$side.n$t" "$hz" 3
      at "mt.$side.n$t" "mt.$side.n$t" "$([[ $side == right ]] && calc "$t + 0.03" || echo "$t")"
      notes+=("mt.$side.n$t:0.12")
      t=$((t + 3 + (t % 2)))
    done
    mix "mt.$side" "mt.$side.pad:0.5" "${notes[@]}"
    fx "mt.$side" "mt.$side" reverb 80 50 100
    loop "mt.$side" "mt.$side.loop" 32 1
  done
  sx -M "$WORK/mt.left.loop.wav" "$WORK/mt.right.loop.wav" -e floating-point -b 32 "$WORK/mt.wav"
  OGG_QUALITY=1 finish mt GameSounds/Music/MenuTheme "[slow, uneasy music]" stereo
}

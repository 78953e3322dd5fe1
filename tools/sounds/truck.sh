# The truck: its door panel beeps, its rear doors clang, its motor rumbles.

make_truck() {
  # Truck_door_panel: a button press and two rising confirming beeps.
  click tp.press 1100
  gen tp.b1 0.08 square 880 -- lowpass 4000 fade q 0.004 0.08 0.02 gain -n -1
  gen tp.b2 0.1 square 1318.5 -- lowpass 4000 fade q 0.004 0.1 0.03 gain -n -1
  at tp.b1 tp.b1 0.04
  at tp.b2 tp.b2 0.16
  mix tp tp.press:0.7 tp.b1:0.4 tp.b2:0.4
  fx tp tp pad 0 0.05
  finish tp GameSounds/Truck_door_panel "[the truck's panel beeps]"

  # Truck_Doors: the van's rear doors: a latch, a metal clang that rings, a rattle.
  click td.latch 900
  thud td.slam 0.45 70
  bell td.ring 410 1
  fx td.ring td.ring lowpass 2500
  gen td.rattle 0.4 whitenoise -- bandpass 1900 5q tremolo 27 90 fade q 0.005 0.4 0.35 gain -n -1
  for layer in td.slam td.ring td.rattle; do at "$layer" "$layer" 0.12; done
  mix td td.latch:0.5 td.slam:1 td.ring:0.35 td.rattle:0.3
  fx td td pad 0 0.2 reverb 30 50 60
  finish td GameSounds/Truck_Doors "[the truck's doors clang]"

  # Truck_Engine: the motor idling (loops): low firing pulses over a rumble.
  gen te.fire 4.6 sawtooth 27 sawtooth mix 54 -- lowpass 180 tremolo 13.5 60 gain -n -1
  gen te.rumble 4.6 brownnoise -- lowpass 140 gain -n -1
  gen te.rattle 4.6 pinknoise -- bandpass 700 2q tremolo 27 70 gain -n -1
  mix te.raw te.fire:0.7 te.rumble:0.5 te.rattle:0.08
  loop te.raw te 4 0.5
  finish te GameSounds/Truck_Engine "[the truck's engine rumbles]"
}

# Doors: the players' doors creak, the wardrobe groans lower, the ghost's slam is sharp and far
# off, and the hidden door grinds open.

make_doors() {
  # OpenDoor: the latch, then a rising creak as the door swings.
  click od.latch 1800
  creak od.creak 1.3 80 130 "0.1,350,0.3 0.55,-200,0.4 0.95,150,0.25" 2200 520 1150
  at od.creak od.creak 0.06
  mix od od.latch:0.35 od.creak:1
  fx od od reverb 25 50 40 pad 0 0.1
  finish od GameSounds/OpenDoor "[a door creaks open]"

  # CloseDoor: a falling creak, then the door meets its frame and the latch clicks home.
  creak cd.creak 0.7 120 85 "0.05,-150,0.3 0.4,-250,0.25" 1800 480 1050
  thud cd.thud 0.35 75
  click cd.latch 1500
  at cd.thud cd.thud 0.62
  at cd.latch cd.latch 0.66
  mix cd cd.creak:0.6 cd.thud:1 cd.latch:0.4
  fx cd cd reverb 25 50 40 pad 0 0.1
  finish cd GameSounds/CloseDoor "[a door closes]"

  # WardrobeDoor: a big cupboard door: slower, lower groan and a hollow knock.
  creak wd.creak 1.4 55 75 "0.1,-200,0.5 0.7,300,0.5" 1500 330 780
  thud wd.knock 0.3 110
  at wd.knock wd.knock 1.25
  mix wd wd.creak:0.8 wd.knock:0.8
  fx wd wd reverb 20 60 30 pad 0 0.1
  finish wd GameSounds/WardrobeDoor "[a wardrobe door groans]"

  # GhostCloseDoor: slammed by something unseen somewhere else in the house: a crack, a heavy
  # thump, the rattle of the frame, all muffled by distance and ringing through the rooms.
  gen gcd.crack 0.03 whitenoise -- highpass 800 fade q 0 0.03 0.028
  thud gcd.thud 0.6 55
  gen gcd.rattle 0.35 whitenoise -- bandpass 2600 6q tremolo 32 90 fade q 0.005 0.35 0.3 gain -n -1
  at gcd.rattle gcd.rattle 0.02
  mix gcd gcd.crack:0.8 gcd.thud:1 gcd.rattle:0.3
  fx gcd gcd lowpass 3500 pad 0 0.9 reverb 80 40 100 100 10
  finish gcd GameSounds/GhostCloseDoor "[a door slams somewhere in the house]"

  # SecretDoorOpen: the hidden door: stone grinding under a long, deep creak, then a dull stop.
  creak sd.creak 2.6 40 60 "0.2,-300,0.8 1.2,400,0.9 2.2,-200,0.3" 1200 260 640
  gen sd.grind 2.6 brownnoise -- bandpass 320 1.5q tremolo 9 70 fade q 0.3 2.6 0.4 gain -n -1
  thud sd.stop 0.5 45
  at sd.stop sd.stop 2.5
  mix sd sd.creak:0.8 sd.grind:0.9 sd.stop:1
  fx sd sd pad 0 0.6 reverb 70 50 100
  finish sd GameSounds/SecretDoorOpen "[a hidden door grinds open]"
}

# The players' tools: switches and beeps stay short and dry so they read at once; the radio hisses.

make_tools() {
  # LightSwitch: a dry double click, toggle down then settling.
  click ls.a 2400
  click ls.b 3100
  at ls.b ls.b 0.035
  mix ls ls.a:1 ls.b:0.5
  fx ls ls pad 0 0.06
  finish ls GameSounds/LightSwitch "[a light switch clicks]"

  # ToolSwitch: a plastic slide and the tool's little power-on chirp.
  click ts.slide 1900
  gen ts.chirp 0.07 sine 1400:2600 -- fade q 0.005 0.07 0.03 gain -n -1
  at ts.chirp ts.chirp 0.03
  mix ts ts.slide:0.8 ts.chirp:0.35
  fx ts ts pad 0 0.05
  finish ts GameSounds/ToolSwitch "[a tool switches on]"

  # WheelTick: one detent of a tuning wheel.
  gen wt.snap 0.002 whitenoise -- highpass 3000
  gen wt.ring 0.025 sine 4200 -- fade q 0 0.025 0.024 gain -n -8
  mix wt wt.snap wt.ring
  fx wt wt pad 0 0.01
  finish wt GameSounds/WheelTick "[a wheel ticks]"

  # EMF_short and EMF_long: the reader's beeps, told apart by pitch and length.
  gen es 0.09 square 2093 -- lowpass 6000 fade q 0.004 0.09 0.02
  fx es es pad 0 0.02
  finish es GameSounds/EMF_short "[the EMF reader beeps]"
  gen el 0.45 square 1046.5 square mix 1050 -- lowpass 5000 fade q 0.006 0.45 0.05
  fx el el pad 0 0.03
  finish el GameSounds/EMF_long "[the EMF reader wails]"

  # EMF_crackle: a broken reader: sparks over mains hum (loops).
  crackle ec.sparks 3.5 18
  gen ec.hum 3.5 sawtooth 50 -- lowpass 700 gain -n -1
  mix ec.raw ec.sparks:0.8 ec.hum:0.25
  loop ec.raw ec 3 0.5
  finish ec GameSounds/EMF_crackle "[the broken reader crackles]"

  # CameraSound: an old camera: shutter open, shutter shut, the film winding on.
  click cs.open 1500
  gen cs.blade 0.05 brownnoise -- bandpass 900 2q fade q 0.002 0.05 0.04 gain -n -1
  click cs.shut 1200
  at cs.shut cs.shut 0.085
  gen cs.wind 0.32 sawtooth 45 -- bandpass 1300 3q tremolo 22 80 fade q 0.02 0.32 0.06 gain -n -1
  at cs.wind cs.wind 0.17
  mix cs cs.open:1 cs.blade:0.6 cs.shut:0.9 cs.wind:0.35
  fx cs cs pad 0 0.05
  finish cs GameSounds/CameraSound "[a camera shutter clicks]"

  # Writing: a pen scratching out a word on paper, stroke by stroke.
  gen wr.paper 2 pinknoise -- highpass 1800 bandpass 3200 1.2q gain -n -1
  fx wr.paper wr.s1 trim 0 0.35 tremolo 7 90 fade q 0.03 0.35 0.05
  fx wr.paper wr.s2 trim 0.4 0.5 tremolo 11 85 fade q 0.03 0.5 0.08
  fx wr.paper wr.s3 trim 1 0.3 tremolo 5 95 fade q 0.02 0.3 0.05
  fx wr.paper wr.s4 trim 1.4 0.45 tremolo 9 90 fade q 0.03 0.45 0.1
  quiet wr.gap 0.12
  join wr wr.s1 wr.gap wr.s2 wr.gap wr.s3 wr.gap wr.s4
  fx wr wr reverb 10 70 20
  finish wr GameSounds/Writing "[a pen scratches on paper]"

  # Drinking: three gulps from a small bottle.
  gen dr.gulp 0.16 sine 420:130 -- fade q 0.01 0.16 0.08 gain -n -1
  gen dr.wet 0.16 pinknoise -- lowpass 900 fade q 0.01 0.16 0.1 gain -n -1
  mix dr.one dr.gulp:0.8 dr.wet:0.25
  quiet dr.gap 0.27
  join dr dr.one dr.gap dr.one dr.gap dr.one
  gen dr.breath 0.4 pinknoise -- bandpass 1200 1q fade q 0.05 0.4 0.3 gain -n -1
  join dr dr dr.gap dr.breath
  fx dr dr reverb 15 60 20
  finish dr GameSounds/Drinking "[gulping]"

  # RadioSound: the radio tuned through the bands: static and a sliding whistle.
  static rs.hiss 1.2
  fx rs.hiss rs.hiss tremolo 13 40
  gen rs.whistle 1.2 sine 2600:700 -- gain -n -1
  mix rs rs.hiss:0.9 rs.whistle:0.15
  fx rs rs fade q 0.02 1.2 0.2
  finish rs GameSounds/RadioSound "[radio static]"

  # RadioStatic: the radio left on between replies (loops).
  static rst.raw 6.5
  fx rst.raw rst.raw tremolo 0.5 25
  loop rst.raw rst 6 0.5
  finish rst GameSounds/RadioStatic "[radio static hisses]"

  # JournalConfirm: the journal's tick and a soft confirming tone.
  click jc.tick 2000
  bell jc.bell 1318.5 0.55
  at jc.bell jc.bell 0.02
  mix jc jc.tick:0.6 jc.bell:0.5
  finish jc GameSounds/JournalConfirm "[a pen ticks the journal]"

  # CrossActivate: the cross flares: a shimmer of high bells swelling out of a breath of air.
  bell ca.b1 1760 1.4
  bell ca.b2 2217.5 1.3
  bell ca.b3 2637 1.2
  at ca.b2 ca.b2 0.06
  at ca.b3 ca.b3 0.12
  gen ca.air 1.4 pinknoise -- highpass 2500 fade q 0.3 1.4 1 gain -n -1
  mix ca ca.b1:0.5 ca.b2:0.45 ca.b3:0.4 ca.air:0.2
  fx ca ca chorus 0.6 0.9 50 0.4 0.25 2 -t pad 0 0.5 reverb 70 40 80
  finish ca GameSounds/CrossActivate "[the cross flares]"

  # ImpactWood and ImpactGlass: thrown things landing.
  thud iw.thud 0.35 95
  click iw.knock 700
  mix iw iw.thud:1 iw.knock:0.4
  fx iw iw reverb 30 50 40 pad 0 0.1
  finish iw GameSounds/ImpactWood "[something thuds to the floor]"
  gen ig.burst 0.9 whitenoise -- highpass 2500 fade q 0.001 0.9 0.85 gain -n -1
  crackle ig.shards 0.9 60
  fx ig.shards ig.shards fade t 0 0.9 0.8
  bell ig.r1 3150 0.6
  bell ig.r2 4730 0.5
  bell ig.r3 6020 0.4
  at ig.r2 ig.r2 0.05
  at ig.r3 ig.r3 0.11
  mix ig ig.burst:0.5 ig.shards:0.8 ig.r1:0.3 ig.r2:0.25 ig.r3:0.25
  fx ig ig reverb 30 50 40
  finish ig GameSounds/ImpactGlass "[glass shatters]"
}

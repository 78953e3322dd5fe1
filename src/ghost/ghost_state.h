#pragma once
// One state of the ghost's brain. The ghost makes a fresh state object on every entry and drops it
// on the next change, so a state keeps nothing between two visits. Only the host runs states.
//
// The driver (Ghost::SetState) calls Start once on entry, Update every `updatePeriod` seconds while
// the state is current (the period is read anew before every wait), and Stop on the way out. Start
// may change the state again; the driver keeps the object alive until that change has unwound.

class Ghost;

class IGhostState {
 public:
  virtual ~IGhostState() = default;

  // Seconds between two Updates.
  virtual float updatePeriod() = 0;
  virtual void Start(Ghost& ghost) = 0;
  virtual void Update(Ghost& ghost) = 0;
  virtual void Stop(Ghost& ghost) = 0;
};

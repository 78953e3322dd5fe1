#pragma once
// The volume around the hunting ghost that disturbs the EMF reader: while the zone is enabled, the
// reader breaks when it comes inside the zone's bounds and is repaired when it leaves them. The
// host alone keeps the zone (other peers remove it at set-up); a hunt enables it. Disabling stops
// the watch and leaves the reader as it is (the ghost's next idle repairs it).

#include "platform/core/behaviour.h"

namespace sh {
class Collider;
}

class EMFReader;

class EMFBrokenZone : public sh::Behaviour {
  SH_CLASS(EMFBrokenZone, sh::Behaviour)

  sh::Ref<EMFReader> emfReader;
  sh::Ref<sh::Collider> collider;  // its world bounds are the zone

  // On a peer that is not the host the zone's object goes; takes the collider.
  void Init();
  // Starts the watch afresh.
  void Activate();
  void Deactivate();

 private:
  sh::Routine IWatch();
  bool ReaderInside() const;
};

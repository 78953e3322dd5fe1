/*
 * Names the fields of the test classes that asset files can fill in; state set only at run time,
 * such as a door's awakeSawLamp, is left out.
 */
#include "platform/assets/test_classes.h"

namespace sh::test {

SH_DESCRIBE(TestProfile) {
  SH_FIELD(ghostName);
  SH_FIELD(fear);
  SH_FIELD(evidence);
}
SH_DESCRIBE(TestLightingSet) {
  SH_FIELD(label);
  SH_FIELD(ambient);
  SH_FIELD(probes);
}
SH_DESCRIBE(TestLight) {
  SH_FIELD(intensity);
  SH_FIELD(color);
}
SH_DESCRIBE(TestDoor) {
  SH_FIELD(id);
  SH_FIELD(hinge);
  SH_FIELD(lamp);
  SH_FIELD(self);
}
SH_DESCRIBE(TestHouse) {
  SH_FIELD(frontDoor);
  SH_FIELD(kitchenLamp);
  SH_FIELD(hall);
  SH_FIELD(ghostPrefab);
  SH_FIELD(profiles);
}

}  // namespace sh::test

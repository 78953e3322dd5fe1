/*
 * Pairs field names with member pointers for the test classes declared in the header, one describe
 * block per class. The chained Field calls list the members that take part in description.
 */
#include "platform/assets/test_classes.h"

namespace sh::test {

SH_DESCRIBE(TestProfile) {
  d.Field("ghostName", &TestProfile::ghostName)
      .Field("fear", &TestProfile::fear)
      .Field("evidence", &TestProfile::evidence);
}
SH_DESCRIBE(TestLightingSet) {
  d.Field("label", &TestLightingSet::label)
      .Field("ambient", &TestLightingSet::ambient)
      .Field("probes", &TestLightingSet::probes);
}
SH_DESCRIBE(TestLight) {
  d.Field("intensity", &TestLight::intensity).Field("color", &TestLight::color);
}
// awakeSawLamp is left out because it is a result written by Awake, not authored data.
SH_DESCRIBE(TestDoor) {
  d.Field("id", &TestDoor::id)
      .Field("hinge", &TestDoor::hinge)
      .Field("lamp", &TestDoor::lamp)
      .Field("self", &TestDoor::self);
}
SH_DESCRIBE(TestHouse) {
  d.Field("frontDoor", &TestHouse::frontDoor)
      .Field("kitchenLamp", &TestHouse::kitchenLamp)
      .Field("hall", &TestHouse::hall)
      .Field("ghostPrefab", &TestHouse::ghostPrefab)
      .Field("profiles", &TestHouse::profiles);
}

}  // namespace sh::test

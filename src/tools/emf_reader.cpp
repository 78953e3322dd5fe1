#include "tools/emf_reader.h"

#include "location/room_manager.h"
#include "platform/core/runtime.h"

SH_DESCRIBE(EMFReader) {
  SH_INJECT(roomManager);
  SH_FIELD(arrow);
  SH_HOST_METHOD(SyncSetBrokenStatus);
}

std::string EMFReader::objectName() const {
  if (isBroken) return "EMF detector broken";
  return _isLocked ? "EMF detector locked" : "EMF detector";
}

void EMFReader::SetBrokenStatus(bool broken) {
  // The host decides; a peer whose ghost set itself up (its idle entry) sends nothing.
  if (!IsHost()) return;
  const int angle = GetRuntime().Random().RangeInclusive(-40, 34);
  Rpc(&EMFReader::SyncSetBrokenStatus, sh::NetTarget::All, broken, angle);
}

void EMFReader::SyncSetBrokenStatus(bool broken, int randomAngle) {
  isBroken = broken;
  if (broken && arrow) arrow->SetLocalEulerAngles({0.f, 0.f, static_cast<float>(randomAngle)});
}

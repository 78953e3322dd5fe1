/*
 * Packs the location fixtures into one bundle file in the device's content folder, with their
 * cottage scene renamed to the mission, then refreshes the catalogues; the other function reads
 * back which hidden room a loaded scene chose.
 */
#include "flow/stand_in_mission.h"

#include <fstream>

#include "flow/game_device.h"
#include "location/room.h"
#include "location/room_manager.h"
#include "platform/assets/content_bundle.h"
#include "platform/assets/content_store.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/scene.h"

namespace flow_test {

namespace {
constexpr const char* kMission = "Shadow Hill House";
}

bool InstallStandInMission(GameDevice& device, std::string& error) {
  if (device.Scenes().IsPackaged(kMission)) return true;
  sh::ContentStore* content = device.Content();
  if (!content) {
    error = "no content folder";
    return false;
  }
  std::optional<std::vector<sh::BundleEntry>> entries =
      sh::CollectBundleEntries(std::filesystem::path(SH_SOURCE_DIR) / "tests/fixtures/location", &error);
  if (!entries) return false;
  std::vector<sh::BundleEntry> kept;
  for (sh::BundleEntry& entry : *entries) {
    // The fixtures' own build list stays out of the bundle.
    if (entry.name == "Scenes/build.json") continue;
    if (entry.name == "Scenes/Cottage.json") entry.name = std::string("Scenes/") + kMission + ".json";
    kept.push_back(std::move(entry));
  }
  const std::optional<std::vector<std::uint8_t>> bytes = sh::EncodeBundle(kept, &error);
  if (!bytes) return false;
  std::ofstream out(content->Folder() / "stand-in-mission.shbundle", std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
  // Closing flushes the stream, so the check below also catches a write that fails only at the
  // very end.
  out.close();
  if (!out) {
    error = "could not write the bundle";
    return false;
  }
  // The catalogues are read again last, once the bundle is completely written.
  content->UpdateCatalogues();
  return true;
}

std::string HiddenRoomOf(sh::Scene& scene) {
  const RoomManager* rooms = scene.FindObjectOfType<RoomManager>();
  // A missing room manager and an unset hidden room both read as "none".
  return rooms && rooms->activeSecretRoom ? rooms->activeSecretRoom->Name() : "none";
}

}  // namespace flow_test

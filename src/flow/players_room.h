#pragma once
// The small 3D room in which a team's characters stand (the root of "Prefabs/PlayersRoom"): its
// slots, at least four, and its camera. Its data record, with the team's code, is what the hub
// window is shown with.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/transform.h"

class PlayersRoom : public sh::Behaviour {
  SH_CLASS(PlayersRoom, sh::Behaviour)

  static constexpr std::string_view prefabPath = "Prefabs/PlayersRoom";

  struct Data {
    std::vector<sh::Ref<sh::Transform>> positions;
    sh::Ref<sh::Transform> camera;
    std::optional<std::string> teamCode;

    void AddTeamCode(std::string code) { teamCode = std::move(code); }
  };

  // Authored.
  std::vector<sh::Ref<sh::Transform>> positions;
  sh::Ref<sh::Transform> camera;

  // The slots and the camera; no team code yet.
  Data GetData() const { return Data{positions, camera, std::nullopt}; }
};

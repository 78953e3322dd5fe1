#pragma once
// The shipped tutorial scene played headless by one peer in an offline room, as the way in starts
// it, with the scripted inputs a player would give: presses on the HUD's and windows' buttons,
// standing somewhere and looking at something (the HUD aims through the middle of the view).

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "ghost/ghost_world.h"
#include "support/mission_peers.h"
#include "support/multi_peer_harness.h"

class Ghost;
class GhostSync;
class Inventory;
class PlayerBehaviour;
class PlayerController;
class PlayerUI;
class PlayerUIController;
class ToolItem;
class TutorialController;
class TutorialCursor;
class Window;
class WindowsManager;
namespace sh {
class Button;
}

namespace tutorial_test {

inline constexpr float kFrame = 1.f / 30.f;
inline int Frames(float seconds) { return static_cast<int>(seconds / kFrame) + 1; }

class TutorialRun {
 public:
  TutorialRun();
  ~TutorialRun();

  // Loads the scene and runs until the welcome window is up; false (see Error) if it never comes.
  bool Start();
  const std::string& Error() const { return error_; }

  sh::test::Peer& Peer() { return (*harness_)[0]; }
  sh::Runtime& Runtime() { return Peer().GetRuntime(); }
  sh::Scene& Scene() { return Peer().GetScene(); }
  TutorialController& Controller();
  PlayerBehaviour& Player();
  PlayerController& Body();
  PlayerUI& Hud();
  PlayerUIController& HudController();
  TutorialCursor& Cursor();
  Inventory& Hand();
  Ghost& TheGhost();
  GhostSync& Sync() { return peers_->Sync(0); }
  WindowsManager& Windows();
  // The open window of a template ("Welcome", "Hide"), or null.
  Window* OpenWindow(const std::string& name);

  // The HUD's task line as it reads now.
  std::string Task();
  // Every task line shown since the start, in order, each once.
  const std::vector<std::string>& TasksSeen() const { return tasksSeen_; }

  // A press on a button the player can see and press.
  void Click(sh::Button* button);
  void CloseWindow(const std::string& name);
  // The player stands at `feet` and looks at `point`.
  void StandAndLook(const glm::vec3& feet, const glm::vec3& point);
  // Walks up to a tool and takes it with the action button.
  void TakeTool(ToolItem& tool);
  void Drop();
  void Use();
  // The player stands in the room the ghost is in now, a step from it.
  void GoToTheGhost();

  void Frames(int count);
  void Seconds(float seconds) { Frames(tutorial_test::Frames(seconds)); }
  bool RunUntil(const std::function<bool()>& done, float seconds);
  bool RunUntilTask(const std::string& task, float seconds = 8.f);

 private:
  void Note();

  std::vector<std::unique_ptr<ghost_test::SavedPlayer>> saved_;
  std::unique_ptr<sh::test::MultiPeerHarness> harness_;
  std::unique_ptr<sh::test::MissionPeers> peers_;
  std::vector<std::string> tasksSeen_;
  std::string error_;
};

}  // namespace tutorial_test

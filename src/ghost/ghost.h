#pragma once
// The ghost's brain. Every peer holds the same ghost object; at set-up the host draws the skin, the
// start room, the spawn point and the ghost type and sends them to every peer, and at the end of
// set-up every other peer removes its Ghost, so the brain (the state machine, the once-a-second room
// check, fear and activity, the reaction to phrases, the decision between a hunt and a quieter
// event) runs on the host alone. Other peers mirror the host through GhostSync.
//
// The ghost's position and rotation are those of its presenter's transform (the body that walks).

#include <cstddef>
#include <memory>
#include <typeindex>
#include <vector>

#include <glm/vec3.hpp>

#include "core/game_types.h"
#include "ghost/ghost_profile.h"
#include "ghost/ghost_state.h"
#include "platform/anim/animator_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/event.h"
#include "platform/netview/net_behaviour.h"

class EMFBrokenZone;
class GhostPresenter;
class GhostSync;
class GhostView;
class PlayerBehaviour;
class Room;
class RoomManager;
class ScreamerScene;

namespace sh {
class Runtime;
}

class Ghost : public sh::NetBehaviour {
  SH_CLASS(Ghost, sh::NetBehaviour)

  Ghost();
  ~Ghost() override;

  // Injected by the mission bootstrap before Init.
  sh::Ref<RoomManager> roomManager;

  sh::Event<PlayerBehaviour*> onWantToKill;  // the hunt reached its target
  sh::Event<> onInitComplete;                // every peer, at the end of set-up
  sh::Event<int> onFearChanged;              // the fear as a whole number, after each room check change
  sh::Event<> onPlayerEnterRoomWithGhost;
  sh::Event<> onPlayerLeaveRoomWithGhost;
  sh::Event<std::type_index> onStateChange;  // the class of the state just entered

  // Authored.
  sh::Ref<sh::AnimatorController> ghostWalkingController;
  sh::Ref<sh::AnimatorController> screamer;
  sh::Ref<ScreamerScene> screamerScene;
  sh::Ref<EMFBrokenZone> emfBrokenZone;  // described as "EMFBrokenZone"
  bool isRandomProfile = true;           // false: the authored profile stays (the tutorial)
  sh::Ref<sh::AudioClip> paralysisSound;
  sh::Ref<GhostPresenter> presenter;
  sh::Ref<GhostProfile> profile;

  // Set up.
  sh::Ref<GhostView> ghostView;
  sh::Ref<GhostSync> ghostSync;
  sh::Ref<Room> startRoom;
  float fear = 0.f;      // 0..100
  float activity = 0.f;  // a decision is made when it reaches 100
  bool isTutorial = false;
  std::vector<sh::Ref<PlayerBehaviour>> players;
  glm::vec3 spawn{0.f};
  int skinID = 0;
  std::vector<const sh::GameObject*> allSkins;  // the skin templates, by object name
  bool wasPlayerInRoomLastCheck = false;
  bool canSetHandPrint = true;
  sh::RoutineHandle iGhostUpdate;

  // ---- set-up (every peer)
  void Init();
  // Remote calls from the host.
  void SyncSetUpGhost(int skinIndex, int roomID, glm::vec3 spawnPoint, int profileID);
  void SyncFinalInit();

  // The profiles a mission can draw, by name: those in use at or below the lowest "Difficulty" of
  // the room's players; without `isTutorial` the first tutorial profile is left out. Every peer
  // computes the same list, so an index names the same profile everywhere.
  std::vector<GhostProfile*> GetAvailableGhosts(bool withTutorial);
  static std::vector<GhostProfile*> GetAvailableGhosts(sh::Runtime& runtime, bool withTutorial);

  // ---- the state driver (host)
  void StopCurrectState();
  template <typename T>
  void SetState() {
    EnterState(std::make_unique<T>(), typeid(T));
  }
  template <typename T>
  bool IsCurrentState() const {
    return dynamic_cast<const T*>(state_.get()) != nullptr;
  }
  IGhostState* CurrentState() const { return state_.get(); }
  bool IsHuntStarted();

  // ---- fear and activity (host)
  void ModifyLevel(GhostProfile::LevelsModifier levelsModifier, int playersCountInRoom);
  // The element of `valueList` for the current fear: the fear scale cut into equal bands.
  template <typename T>
  T GetValueByFear(const std::vector<T>& valueList) const {
    if (valueList.empty()) {
      ReportEmptyBandList();
      return T{};
    }
    return valueList[FearBandIndex(fear, valueList.size())];
  }
  static std::size_t FearBandIndex(float fear, std::size_t count);
  void ChangeFear(int value);
  void MakeDecisionByActivity();
  void OnPlayerSayPhrase(Phrase phrase, glm::vec3 playerPos);

  // ---- actions the states ask for (host)
  void SetHunt(bool isHunt);
  void SetEMFZoneEnabled(bool enabled);
  void AttemptToThrowObject();
  bool hasEMFEvidence() const;
  // The players' camera configuration equals this ghost type's amplitude and frequency exactly.
  bool ConfigurationMatches() const;
  // Where a hunt, a kill or a paralysis leaves the ghost: the secret-room phase when the
  // configuration matches, else idle.
  void EnterSecretRoomOrIdle();
  // Some player of `players` is still alive.
  bool AnyPlayerAlive() const;
  // Nobody is left alive: the tutorial's revive, else the end of the mission.
  void RequestMissionEnd();

  // The presenter's pose (the origin without a presenter).
  glm::vec3 Position() const;
  // The ghost stands at `point`: across the floor within a tenth of a unit plus its agent's
  // stopping distance (the agent stands on the mesh's surface and halts that far short of where it
  // walks, so it is never exactly on an authored point), and on the same floor.
  bool StandsAt(const glm::vec3& point) const;
  glm::vec3 EulerAngles() const;

 private:
  class StateCallScope;
  void EnterState(std::unique_ptr<IGhostState> next, std::type_index type);
  void RestartUpdateLoop();
  sh::Routine IGhostUpdate(unsigned generation);
  sh::Routine IRoomCheck();
  void CheckRoom();
  void DrawSetUp();
  void OfferSignTools();
  void ReportEmptyBandList() const;
  bool InHuntOrPreHunt() const;

  std::unique_ptr<IGhostState> state_;
  std::vector<std::unique_ptr<IGhostState>> retired_;  // kept until the change that left them unwinds
  int stateCallDepth_ = 0;
  unsigned loopGeneration_ = 0;
  bool warnedNoRoomManager_ = false;
};

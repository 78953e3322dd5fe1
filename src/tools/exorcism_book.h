#pragma once
// The exorcism book: read in the hidden room while the ghost waits there and the team's camera
// configuration matches, it chants for six seconds and the ghost dies. The host runs the exorcism;
// the book always leaves the hand two seconds after use. Any condition missing starts a hunt, and a
// player leaving the ghost's room breaks the exorcism off.

#include "tools/tool_item.h"

class GameDataCollector;
class Ghost;
class RoomManager;

class ExorcismBook : public ToolItem {
  SH_CLASS(ExorcismBook, ToolItem)

  // Authored.
  sh::Ref<sh::AudioSource> exorcismAudioSource;  // the chant

  // Found at start.
  sh::Ref<GameDataCollector> gameDataCollector;
  sh::Ref<RoomManager> roomManager;
  sh::Ref<Ghost> ghost;

  bool playerLeftRoomDuringExorcism = false;

  static constexpr float kStartDelay = 2.f;
  static constexpr int kExorcismSeconds = 6;

  // Remote call of every peer; the host starts the exorcism and its chant.
  void Use() override;
  // The ghost's room check found its room empty.
  void OnPlayerLeaveRoomWithGhost();

  // Drops the book, then: the configuration matches, the book is in the hidden room, and the ghost
  // waits there. Missing any, it is logged and the ghost hunts (unless it does already).
  bool CheckConditions();
  // Some player of the ghost's is alive and inside the house.
  bool CheckPlayerAlive();

 protected:
  void Start() override;

 private:
  void FindGhost();
  sh::Routine ExorcismProcess();

  std::uint64_t leaveListener_ = 0;
};

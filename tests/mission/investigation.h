#pragma once
// The investigation's fixture: N peers over the in-memory transport, each with a scene built in
// code that holds what the journal and the camera configuration need (a camera with its audio
// source, the UI canvas, the window manager filled from the scene's container, the ghost's network
// side with the game's ghost types, the collector and the sound manager), the game's own assets
// (window templates, ghost types, sounds) and sound on a null backend. The ghost in the house is
// "Crooked Sexton" (amplitude 70, frequency 85) unless a test picks another.

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game_types.h"
#include "support/multi_peer_harness.h"

class GameDataCollector;
class GhostProfile;
class GhostSync;
class Window;
class WindowsManager;

namespace Injection {
class Injector;
}
namespace sh {
class NullAudioBackend;
class Button;
class Text;
}  // namespace sh

namespace mission_test {

inline constexpr float kFrame = 1.f / 50.f;
inline constexpr int kGhostView = 3;
inline constexpr int kCollectorView = 4;

class Investigation {
 public:
  explicit Investigation(int peers, std::string ghost = "Crooked Sexton");
  ~Investigation();
  Investigation(const Investigation&) = delete;
  Investigation& operator=(const Investigation&) = delete;

  // Gathers the peers in the room and runs a frame; false (see Error) when one did not get in.
  bool Start();
  const std::string& Error() const { return harness_.Error(); }
  sh::test::Peer& operator[](int peer) { return harness_[peer]; }
  int Count() { return harness_.Count(); }
  // A peer that joins the running room now.
  sh::test::Peer& Join();

  GameDataCollector& Collector(int peer);
  // The task line of the peer's HUD (temporary messages).
  sh::Text& TaskLine(int peer);
  GhostSync& Sync(int peer);
  WindowsManager& Windows(int peer);
  Injection::Injector& Container(int peer);
  sh::NullAudioBackend& Audio(int peer);
  // The peer's copy of a ghost type by its display name ("Ash Bride"); null when there is none.
  GhostProfile* Profile(int peer, const std::string& name);
  // Only these types are listed by the journal of every peer (the game's list is every type).
  void ListGhosts(const std::vector<std::string>& names);

  // Opens a window on a peer, inside that peer's runtime.
  Window* Open(int peer, WindowType type, const std::any& data = {});
  // A press and release on a button, as a touch would (listeners run inside the peer's runtime).
  void Click(int peer, sh::Button* button);
  void Frames(int count) { harness_.RunFrames(count); }
  void Seconds(float seconds) { harness_.RunSeconds(seconds); }
  // Starts of clips named `clip` on a peer's backend.
  int Plays(int peer, const std::string& clip);

 private:
  struct Kit;
  sh::test::HarnessOptions Options(int peers);
  void Build(sh::Scene& scene);
  Kit& KitOf(int peer);

  std::string ghost_;
  // Filled while the harness makes its peers; emptied first when the fixture goes.
  std::map<const sh::Runtime*, std::unique_ptr<Kit>> kits_;
  sh::test::MultiPeerHarness harness_;
};

}  // namespace mission_test

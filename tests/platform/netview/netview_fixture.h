#pragma once
// What the networked-object tests share: a behaviour whose remote calls write to its peer's journal,
// the scene every peer builds, and the prefab templates every peer can spawn.

#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/netview/net_objects.h"
#include "platform/netview/net_view.h"
#include "platform/netview/transform_sync.h"
#include "support/multi_peer_harness.h"

namespace sh::test {

// Each peer's record of the calls its recorders ran, in the order they ran.
struct Journal {
  std::vector<std::string> lines;
};
std::vector<std::string>& JournalOf(Runtime& runtime);
std::vector<std::string>& JournalOf(Peer& peer);

// Writes "<view>:<what>@<sender>" for each call it runs.
class Recorder : public Behaviour {
  SH_CLASS(Recorder, Behaviour)

 public:
  void Note(int value, const CallInfo& call);
  void Text(std::string text, const CallInfo& call);
  void HostOnly(int value, const CallInfo& call);
  // Every kind of argument at once.
  void Mixed(int i, float f, bool b, const std::string& s, glm::vec3 v, const Bytes& bytes);
  // On the peer that sent it, sends Chain(depth - 1) to All from inside: nested local copies.
  void Chain(int depth, const CallInfo& call);
  // Destroys its own object at once, from inside the call.
  void Vanish();
  // Not described: not remote-callable.
  void Hidden(int value);

 protected:
  void Awake() override;

 private:
  void Write(const std::string& what, int sender);
};

// Also describes Note, so a call of that name runs on both components of one object.
class SecondRecorder : public Behaviour {
  SH_CLASS(SecondRecorder, Behaviour)

 public:
  void Note(int value, const CallInfo& call);
};

// On the peer that owns it, greets every peer from its Awake: Note(77) to All.
class Greeter : public Behaviour {
  SH_CLASS(Greeter, Behaviour)

 protected:
  void Awake() override;
};

// The scene of every peer: "Lobby" (view 1, a Recorder), "Tools/Tool15" (view 15, a Recorder).
void BuildTestScene(Scene& scene);
// "Prefabs/Crate": NetView, Recorder, TransformSync. "Prefabs/Greeter": NetView, Recorder, Greeter.
// "Prefabs/NoView": a Recorder only.
void BuildTestPrefabs(PrefabShelf& shelf);

inline constexpr std::int32_t kLobbyView = 1;
inline constexpr std::int32_t kToolView = 15;
inline constexpr std::int32_t kGhostView = 20;

// A scene object of `runtime`'s scene with a NetView of `viewId` (kept with the host when asked)
// and a TransformSync that jumps to each pose it receives.
NetView& AddSceneView(Runtime& runtime, const std::string& name, std::int32_t viewId, bool keptWithHost);

HarnessOptions TestHarnessOptions(int peers);

}  // namespace sh::test

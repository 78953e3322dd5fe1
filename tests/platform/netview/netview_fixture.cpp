/*
 * Turns the calls and wake-ups that reach a test object into text lines, so a test can compare a
 * peer's history with a list of strings. Recorder's remote methods format their arguments and pass
 * through Write, while Awake and SecondRecorder append to the same journal in formats of their
 * own. The builders make the scene and the prefab templates, and the harness options hand both to
 * a multi-peer run.
 */
#include "netview_fixture.h"

#include "platform/core/format.h"
#include "platform/core/game_object.h"

namespace sh::test {

std::vector<std::string>& JournalOf(Runtime& runtime) {
  return runtime.Global<Journal>().lines;
}
std::vector<std::string>& JournalOf(Peer& peer) {
  return JournalOf(peer.GetRuntime());
}

// HostMethod limits HostOnly to calls sent by the host: with actor 1 hosting, one from actor 2 is
// dropped and leaves no line.
SH_DESCRIBE(Recorder) {
  d.Method("Note", &Recorder::Note)
      .Method("Text", &Recorder::Text)
      .HostMethod("HostOnly", &Recorder::HostOnly)
      .Method("Mixed", &Recorder::Mixed)
      .Method("Chain", &Recorder::Chain)
      .Method("Vanish", &Recorder::Vanish);
}

SH_DESCRIBE(SecondRecorder) {
  d.Method("Note", &SecondRecorder::Note);
}

void Recorder::Write(const std::string& what, int sender) {
  NetView* view = GetComponent<NetView>();
  // An object without a view is written as view 0. Note(11) from actor 1 on view 1 gives "1:11@1".
  JournalOf(GetRuntime()).push_back(Format("{0}:{1}@{2}", view ? view->ViewId() : 0, what, sender));
}

void Recorder::Note(int value, const CallInfo& call) {
  Write(Format("{0}", value), call.senderActor);
}
void Recorder::Text(std::string text, const CallInfo& call) {
  Write(text, call.senderActor);
}
void Recorder::HostOnly(int value, const CallInfo& call) {
  Write(Format("host {0}", value), call.senderActor);
}

void Recorder::Mixed(int i, float f, bool b, const std::string& s, glm::vec3 v, const Bytes& bytes) {
  std::string hex;
  // The bytes come out in decimal, each followed by a space: 10 and 255 give "10 255 ".
  for (std::uint8_t x : bytes) hex += Format("{0} ", static_cast<int>(x));
  Write(Format("{0} {1} {2} {3} ({4} {5} {6}) {7}", i, f, b, s, v.x, v.y, v.z, hex), 0);
}

void Recorder::Chain(int depth, const CallInfo& call) {
  Write(Format("begin {0}", depth), call.senderActor);
  // Only the sending peer's copy goes on, or each receiver would start a chain of its own; depth 0
  // ends it. Chain(1) writes begin 1, begin 0, end 0, end 1 there, as the local copy runs inside
  // Rpc.
  if (depth > 0 && call.senderActor == NetObjects::For(GetRuntime()).LocalActor()) {
    GetComponent<NetView>()->Rpc(&Recorder::Chain, NetTarget::All, depth - 1);
  }
  Write(Format("end {0}", depth), call.senderActor);
}

void Recorder::Vanish() {
  // The line must come first, since Write looks up the view on the object that is about to be
  // destroyed.
  Write("vanish", 0);
  GetScene().DestroyImmediate(GetGameObject());
}

void Recorder::Hidden(int value) {
  Write(Format("hidden {0}", value), 0);
}

void Recorder::Awake() {
  NetView* view = GetComponent<NetView>();
  // Low ids belong to scene views, so view 1 writes nothing here while a spawn such as 1001 does.
  if (!view || view->ViewId() < kViewsPerActor) return;
  std::string data;
  for (const Value& v : view->InstantiationData()) {
    if (const auto* i = std::get_if<std::int32_t>(&v)) data += Format(" {0}", *i);
    if (const auto* s = std::get_if<std::string>(&v)) data += " " + *s;
  }
  JournalOf(GetRuntime())
      .push_back(Format("awake {0} owner {1} group {2}{3}", view->ViewId(), view->OwnerActor(), view->Group(),
                        data));
}

void SecondRecorder::Note(int value, const CallInfo& call) {
  JournalOf(GetRuntime()).push_back(Format("second:{0}@{1}", value, call.senderActor));
}

SH_DESCRIBE(Greeter) {}

void Greeter::Awake() {
  NetView* view = GetComponent<NetView>();
  // Without the IsMine check each peer's copy would send a greeting of its own.
  if (view && view->IsMine()) view->Rpc(&Recorder::Note, NetTarget::All, 77);
}

void BuildTestScene(Scene& scene) {
  GameObject& lobby = scene.CreateGameObject("Lobby");
  lobby.AddComponent<NetView>().SetViewId(kLobbyView);
  lobby.AddComponent<Recorder>();
  GameObject& tools = scene.CreateGameObject("Tools");
  GameObject& tool = scene.CreateGameObject("Tool15", &tools.GetTransform());
  tool.AddComponent<NetView>().SetViewId(kToolView);
  tool.AddComponent<Recorder>();
}

NetView& AddSceneView(Runtime& runtime, const std::string& name, std::int32_t viewId, bool keptWithHost) {
  Runtime::Scope scope(runtime);
  Scene& scene = runtime.ActiveScene();
  Scene::LoadingScope loading(scene);
  GameObject& object = scene.CreateGameObject(name);
  NetView& view = object.AddComponent<NetView>();
  if (keptWithHost) view.KeepWithHost();
  // Lets a test compare positions exactly, one frame after a pose arrives.
  object.AddComponent<TransformSync>().interpolate = false;
  view.SetViewId(viewId);
  return view;
}

void BuildTestPrefabs(PrefabShelf& shelf) {
  GameObject& crate = shelf.Add("Prefabs/Crate");
  crate.AddComponent<NetView>();
  crate.AddComponent<Recorder>();
  crate.AddComponent<TransformSync>();
  GameObject& greeter = shelf.Add("Prefabs/Greeter");
  greeter.AddComponent<NetView>();
  greeter.AddComponent<Recorder>();
  greeter.AddComponent<Greeter>();
  shelf.Add("Prefabs/NoView").AddComponent<Recorder>();
}

HarnessOptions TestHarnessOptions(int peers) {
  HarnessOptions options;
  options.peers = peers;
  options.buildScene = BuildTestScene;
  options.buildPrefabs = BuildTestPrefabs;
  return options;
}

}  // namespace sh::test

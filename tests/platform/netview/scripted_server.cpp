/*
 * Plays both the connection and the room server for one session, inside the test's own process.
 * What the session sends is decoded and recorded, and a hello, create or join request is answered
 * at once by queueing an event. Messages pushed by the test join the same queue, so everything
 * arrives in the order it was queued. ScriptedPeer runs the frames in which the session collects
 * it.
 */
#include "scripted_server.h"

#include "netview_fixture.h"

namespace sh::test {

class ScriptedTransport : public NetTransport {
 public:
  explicit ScriptedTransport(ScriptedServer& server) : server_(server) {}

  bool Open(std::string_view, std::string&) override {
    server_.pending_.push_back(TransportEvent{TransportEvent::Kind::Connected, NetChannel::Reliable, {}, {}});
    return true;
  }
  void Close() override {}
  void Flush() override {}

  void Send(NetChannel, Bytes packet) override {
    Decoded<ClientMessage> decoded = DecodeClientMessage(packet);
    // A packet that does not decode is left out of sent and gets no answer.
    if (!decoded) return;
    const ClientMessage& m = *decoded.message;
    server_.sent.push_back(m);
    if (std::holds_alternative<HelloRequest>(m))
      server_.Push(WelcomeEvent{kProtocolVersion, "scripted-user"});
    if (const auto* create = std::get_if<CreateRoomRequest>(&m)) Enter(true, create->name);
    if (const auto* join = std::get_if<JoinRoomRequest>(&m)) Enter(false, join->name);
  }

  void Poll(std::vector<TransportEvent>& out) override {
    for (TransportEvent& e : server_.pending_) out.push_back(std::move(e));
    server_.pending_.clear();
  }

 private:
  void Enter(bool created, const std::string& name) {
    // The actor numbers come from the test even for a create request, so a peer that asked to
    // create the room can be actor 2 under host 1.
    RoomEnteredEvent entered{created, name, RoomOptions{}, server_.localActor, server_.hostActor, {}};
    for (std::int32_t actor : server_.members) {
      entered.players.push_back(
          NetPlayer{actor, "user-" + std::to_string(actor), "p" + std::to_string(actor), {}});
    }
    server_.Push(entered);
  }

  ScriptedServer& server_;
};

void ScriptedServer::Push(const ServerMessage& message) {
  TransportEvent e;
  e.kind = TransportEvent::Kind::Received;
  e.channel = std::holds_alternative<IncomingTraffic>(message) &&
                      std::holds_alternative<StreamMessage>(std::get<IncomingTraffic>(message).message)
                  ? NetChannel::Unreliable
                  : NetChannel::Reliable;
  e.packet = EncodeServerMessage(message);
  pending_.push_back(std::move(e));
}

std::unique_ptr<NetTransport> ScriptedServer::MakeTransport() {
  return std::make_unique<ScriptedTransport>(*this);
}

}  // namespace sh::test

namespace sh::test {

namespace {
constexpr float kFrame = 1.f / 60.f;
}  // namespace

ScriptedPeer::ScriptedPeer() {
  BuildTestPrefabs(shelf);
  runtime.AddSystem(session);
  Objects().Bind(session);
  Objects().SetPrefabSource(shelf.Source());
  Runtime::Scope scope(runtime);
  BuildTestScene(runtime.ActiveScene());
}

ScriptedPeer::~ScriptedPeer() {
  // The session is declared after the runtime and so is destroyed first; both links to it have to
  // be cut here, while it still exists.
  Objects().Unbind();
  runtime.RemoveSystem(session);
}

bool ScriptedPeer::Enter() {
  if (!session.Connect("scripted")) return false;
  // Replies wait in the queue, so the handshake needs frames: Welcome is queued only once the
  // hello has been sent.
  runtime.Run(2, kFrame);
  if (!session.CreateRoom("scripted")) return false;
  runtime.Run(2, kFrame);
  return session.InRoom();
}

void ScriptedPeer::Deliver(std::int32_t sender, RoomTraffic traffic) {
  server.PushTraffic(sender, std::move(traffic));
  runtime.Frame(kFrame);
}

}  // namespace sh::test

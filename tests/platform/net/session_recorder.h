/*
 * Subscribes to a session's callbacks and appends one text line for each call to a single vector,
 * so the order of the lines is the order of the events. A test drives the session, calls Take, and
 * compares the result with the lines it expects. Error callbacks keep only their numeric code, so
 * tests do not depend on the message wording.
 */
#pragma once
// Writes every callback of a NetSession as a line of text, so tests compare what happened in order.

#include <string>
#include <vector>

#include "platform/net/net_session.h"

namespace sh::testing {

inline std::string Describe(const RoomTraffic& t) {
  return std::visit(
      [](const auto& m) -> std::string {
        using T = std::decay_t<decltype(m)>;
        // The branches must be chosen at compile time, since each reads fields that other
        // alternatives lack. An RPC gives "rpc 7 Go"; its arguments and target are left out. The
        // last branch takes whatever is not named above it, so a new alternative needs its own
        // branch unless it has a viewId and a payload.
        if constexpr (std::is_same_v<T, RpcMessage>) {
          return "rpc " + std::to_string(m.viewId) + " " + m.methodName;
        } else if constexpr (std::is_same_v<T, SpawnMessage>) {
          return "spawn " + std::to_string(m.viewId) + " " + m.prefabPath;
        } else if constexpr (std::is_same_v<T, DestroyMessage>) {
          return "destroy " + std::to_string(m.viewId);
        } else if constexpr (std::is_same_v<T, OwnershipMessage>) {
          return "owner " + std::to_string(m.viewId) + " " + std::to_string(m.newOwnerActor);
        } else {
          return "stream " + std::to_string(m.viewId) + " " + std::to_string(m.payload.size());
        }
      },
      t);
}

class SessionRecorder {
 public:
  // The callbacks capture this, so the recorder must stay at the same address for as long as the
  // session can fire them.
  explicit SessionRecorder(NetSession& s) {
    s.onConnected.Add([this] { lines.push_back("connected"); });
    s.onDisconnected.Add([this](NetErrorCode c, const std::string&) { Code("disconnected", c); });
    s.onRoomCreated.Add([this](const std::string& n) { lines.push_back("created " + n); });
    s.onRoomJoined.Add([this](const std::string& n) { lines.push_back("joined " + n); });
    s.onCreateRoomFailed.Add([this](NetErrorCode c, const std::string&) { Code("create failed", c); });
    s.onJoinRoomFailed.Add([this](NetErrorCode c, const std::string&) { Code("join failed", c); });
    s.onJoinRandomFailed.Add([this](NetErrorCode c, const std::string&) { Code("random failed", c); });
    s.onLeftRoom.Add([this] { lines.push_back("left room"); });
    s.onPlayerEntered.Add([this](const NetPlayer& p) { Player("entered", p); });
    s.onPlayerLeft.Add([this](const NetPlayer& p) { Player("left", p); });
    s.onHostSwitched.Add([this](const NetPlayer& p) { Player("host", p); });
    s.onPlayerPropertiesChanged.Add([this](const NetPlayer& p) { Player("changed", p); });
    // This callback has no argument, so the line is built from the session's room at that moment.
    // With no current room it reads "room closed hidden".
    s.onRoomPropertiesChanged.Add([this, &s] {
      auto room = s.CurrentRoom();
      lines.push_back(std::string("room ") + (room && room->open ? "open" : "closed") + " " +
                      (room && room->visible ? "visible" : "hidden"));
    });
    s.onServerNotice.Add([this](NetErrorCode c, const std::string&) { Code("notice", c); });
    s.onTraffic.Add([this](const IncomingTraffic& t) {
      lines.push_back("from " + std::to_string(t.senderActor) + ": " + Describe(t.message));
    });
  }

  // The lines since the last take.
  std::vector<std::string> Take() {
    // Swapping with an empty vector hands over the lines and clears the recorder in one step, so a
    // second Take with no events between returns nothing.
    std::vector<std::string> out;
    out.swap(lines);
    return out;
  }

  std::vector<std::string> lines;

 private:
  void Code(const char* what, NetErrorCode c) {
    lines.push_back(std::string(what) + " " + std::to_string(static_cast<int>(c)));
  }
  void Player(const char* what, const NetPlayer& p) {
    lines.push_back(std::string(what) + " " + std::to_string(p.actorNumber) + " " + p.nickname);
  }
};

}  // namespace sh::testing

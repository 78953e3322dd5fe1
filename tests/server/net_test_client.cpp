// A scriptable game client for the server tests: one command per stdin line, one event per stdout
// line. It is a NetSession on ENet, stepped about once a millisecond.

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/net/enet_transport.h"
#include "platform/net/net_session.h"

namespace sh {
namespace {

// Two lowercase digits per byte, high half first: 0x0A becomes "0a". No bytes become "-", so the
// field is still present when a line is split at spaces; FromHex turns it back into nothing.
std::string Hex(const Bytes& b) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t v : b) {
    out += kDigits[v >> 4];
    out += kDigits[v & 15];
  }
  return out.empty() ? "-" : out;
}

// Reads whole pairs and ignores an odd last digit: "0a1" gives the single byte 0x0A. The text must
// be hex digits, because std::stoi throws when it finds no number.
Bytes FromHex(const std::string& s) {
  Bytes out;
  if (s == "-") return out;
  for (std::size_t i = 0; i + 1 < s.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(s.substr(i, 2), nullptr, 16)));
  return out;
}

// Writes a type letter, a colon and the value, the form ParseValue reads. Floats get six decimals,
// so 1.5 prints as "f:1.500000", and tests that compare text must expect that.
std::string ValueText(const Value& v) {
  return std::visit(
      [](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::int32_t>) return "i:" + std::to_string(x);
        if constexpr (std::is_same_v<T, float>) return "f:" + std::to_string(x);
        if constexpr (std::is_same_v<T, bool>) return std::string("b:") + (x ? "1" : "0");
        if constexpr (std::is_same_v<T, std::string>) return "s:" + x;
        if constexpr (std::is_same_v<T, glm::vec3>)
          return "v:" + std::to_string(x.x) + "," + std::to_string(x.y) + "," + std::to_string(x.z);
        if constexpr (std::is_same_v<T, Bytes>) return "x:" + Hex(x);
      },
      v);
}

// The first character picks the type and the value starts at the third: "i:7" gives the integer 7.
// Any letter not listed is taken as a string, so "s:abc" gives "abc" and a bare "s:" gives an
// empty string.
Value ParseValue(const std::string& token) {
  const std::string body = token.size() > 2 ? token.substr(2) : "";
  switch (token[0]) {
    case 'i':
      return std::int32_t(std::stoi(body));
    case 'f':
      return std::stof(body);
    case 'b':
      return body == "1";
    case 'x':
      return FromHex(body);
    case 'v': {
      // Starts at zero, so components the text leaves out stay 0: "v:1,2" gives 1, 2, 0.
      glm::vec3 v{};
      std::sscanf(body.c_str(), "%f,%f,%f", &v.x, &v.y, &v.z);
      return v;
    }
    default:
      return body;
  }
}

// Unlike ValueText this has no type letter, so the integer 1 and the string "1" print alike.
std::string PropertyText(const PropertyValue& v) {
  return std::visit(
      [](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::int32_t>) return std::to_string(x);
        if constexpr (std::is_same_v<T, float>) return std::to_string(x);
        if constexpr (std::is_same_v<T, bool>) return x ? "true" : "false";
        if constexpr (std::is_same_v<T, std::string>) return x;
      },
      v);
}

// Actor number, nickname, then key=value pairs in the order the container yields them, such as "2
// nick ready=true".
std::string PlayerText(const NetPlayer& p) {
  std::string out = std::to_string(p.actorNumber) + " " + p.nickname;
  for (const auto& [k, v] : p.properties) out += " " + k + "=" + PropertyText(v);
  return out;
}

// Unknown or missing text falls back to All instead of being reported.
NetTarget ParseTarget(const std::string& s) {
  if (s == "Others") return NetTarget::Others;
  if (s == "Host") return NetTarget::Host;
  if (s == "AllBuffered") return NetTarget::AllBuffered;
  return NetTarget::All;
}

// The flush matters: stdout into a pipe is buffered in blocks, and a test waiting for this line
// would otherwise not see it until the buffer filled.
void Say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

std::string Code(NetErrorCode c) {
  return std::to_string(static_cast<int>(c));
}

// Joins the two directions: Command turns an input line into session calls, and the handlers set
// up in the constructor turn session events into output lines. Frame does the network work between
// them.
class Client {
 public:
  Client() : session_(log_, MakeEnetTransport()) {
    log_.SetEcho(true);
    // Marks echoed log lines so they can be told from event lines.
    log_.SetEchoPrefix("[client] ");
    session_.onConnected.Add([this] { Say("connected " + session_.LocalPlayer().userId); });
    session_.onDisconnected.Add([](NetErrorCode c, const std::string&) { Say("disconnected " + Code(c)); });
    session_.onRoomCreated.Add([](const std::string& n) { Say("created " + n); });
    session_.onRoomJoined.Add([this](const std::string& n) {
      Say("joined " + n + " " + std::to_string(session_.LocalPlayer().actorNumber));
    });
    session_.onCreateRoomFailed.Add(
        [](NetErrorCode c, const std::string&) { Say("createfailed " + Code(c)); });
    session_.onJoinRoomFailed.Add([](NetErrorCode c, const std::string&) { Say("joinfailed " + Code(c)); });
    session_.onJoinRandomFailed.Add(
        [](NetErrorCode c, const std::string&) { Say("randomfailed " + Code(c)); });
    session_.onLeftRoom.Add([] { Say("leftroom"); });
    session_.onPlayerEntered.Add([](const NetPlayer& p) { Say("entered " + PlayerText(p)); });
    session_.onPlayerLeft.Add([](const NetPlayer& p) { Say("left " + std::to_string(p.actorNumber)); });
    session_.onHostSwitched.Add([](const NetPlayer& p) { Say("host " + std::to_string(p.actorNumber)); });
    session_.onPlayerPropertiesChanged.Add([](const NetPlayer& p) { Say("changed " + PlayerText(p)); });
    session_.onRoomPropertiesChanged.Add([this] {
      auto r = session_.CurrentRoom();
      if (r) Say("roomflags " + std::to_string(r->open) + " " + std::to_string(r->visible));
    });
    session_.onServerNotice.Add([](NetErrorCode c, const std::string&) { Say("notice " + Code(c)); });
    session_.onTraffic.Add([](const IncomingTraffic& t) {
      Say("traffic " + std::to_string(t.senderActor) + " " + Describe(t.message));
    });
  }

  // The first word names the kind. The last branch takes whatever is not listed above it, so a new
  // traffic type needs its own branch here.
  static std::string Describe(const RoomTraffic& t) {
    return std::visit(
        [](const auto& m) -> std::string {
          using T = std::decay_t<decltype(m)>;
          if constexpr (std::is_same_v<T, RpcMessage>) {
            std::string out = "rpc " + std::to_string(m.viewId) + " " + m.methodName + " " +
                              std::string(ToString(m.target));
            for (const Value& v : m.args) out += " " + ValueText(v);
            return out;
          } else if constexpr (std::is_same_v<T, SpawnMessage>) {
            return "spawn " + std::to_string(m.viewId) + " " + m.prefabPath;
          } else if constexpr (std::is_same_v<T, DestroyMessage>) {
            return "destroy " + std::to_string(m.viewId);
          } else if constexpr (std::is_same_v<T, OwnershipMessage>) {
            return "owner " + std::to_string(m.viewId) + " " + std::to_string(m.newOwnerActor);
          } else {
            return "stream " + std::to_string(m.viewId) + " " + Hex(m.payload);
          }
        },
        t);
  }

  // False on "quit".
  bool Command(const std::string& line) {
    // Words are split at whitespace, so no argument can contain a space. A blank line leaves the
    // command empty and ends up as "unknown".
    std::istringstream in(line);
    std::string cmd;
    in >> cmd;
    std::vector<std::string> a;
    for (std::string t; in >> t;) a.push_back(t);
    // Missing arguments read as empty text or 0, so trailing ones may be left out: "create X"
    // passes RoomOptions{0, false, false}.
    auto arg = [&](std::size_t i) { return i < a.size() ? a[i] : std::string(); };
    auto num = [&](std::size_t i) { return i < a.size() ? std::stoi(a[i]) : 0; };
    // Stays true for commands that have no result. False means the session turned the call down at
    // once; a failure reported later arrives as an event such as "joinfailed".
    bool ok = true;
    if (cmd == "quit") return false;
    if (cmd == "nick")
      session_.SetNickname(arg(0));
    else if (cmd == "prop") {
      const std::string type = arg(1);
      // The value starts as text and is replaced for the three named types: "prop score int 5"
      // stores the integer 5, while any other type word keeps the string.
      PropertyValue v = arg(2);
      if (type == "int") v = std::int32_t(num(2));
      if (type == "float") v = std::stof(arg(2));
      if (type == "bool") v = arg(2) == "true";
      session_.SetLocalProperty(arg(0), v);
    } else if (cmd == "connect")
      ok = session_.Connect(arg(0));
    else if (cmd == "disconnect")
      session_.Disconnect();
    else if (cmd == "create")
      ok = session_.CreateRoom(arg(0), RoomOptions{num(1), num(2) != 0, num(3) != 0});
    else if (cmd == "join")
      ok = session_.JoinRoom(arg(0));
    else if (cmd == "random")
      ok = session_.JoinRandomRoom();
    else if (cmd == "leave")
      ok = session_.LeaveRoom();
    else if (cmd == "flags")
      ok = session_.SetRoomOpen(num(0) != 0) && session_.SetRoomVisible(num(1) != 0);
    else if (cmd == "rpc") {
      RpcMessage m{num(0), arg(1), {}, ParseTarget(arg(2))};
      // The first three words are view id, method and target, so values start at index 3: "rpc 15
      // Alive Others i:7" sends one argument, the integer 7.
      for (std::size_t i = 3; i < a.size(); ++i) m.args.push_back(ParseValue(a[i]));
      ok = session_.SendRpc(std::move(m));
    } else if (cmd == "spawn")
      ok = session_.SendSpawn(SpawnMessage{num(0), arg(1), {}, {1, 0, 0, 0}, 0, {}});
    else if (cmd == "destroy")
      ok = session_.SendDestroy(num(0));
    else if (cmd == "owner")
      ok = session_.SendOwnership(num(0), num(1));
    else if (cmd == "stream")
      ok = session_.SendStream(num(0), FromHex(arg(1)));
    else if (cmd == "players") {
      std::string out = "players";
      for (const NetPlayer& p : session_.Players())
        out += " " + std::to_string(p.actorNumber) + ":" + p.nickname;
      Say(out + " host=" + std::to_string(session_.HostActor()));
    } else if (cmd == "player") {
      // The pointer is null when there is no such player, which is answered with "player none" so
      // the test still gets a line.
      const NetPlayer* p = session_.FindPlayer(num(0));
      Say(p ? "player " + PlayerText(*p) : "player none");
    } else if (cmd == "ping")
      Say("pong " + arg(0));
    else {
      Say("unknown " + cmd);
    }
    if (!ok) Say("refused " + cmd);
    return true;
  }

  // Messages are delivered before the send, so replies queued by handlers leave in the same frame,
  // as do calls made by commands just before it.
  void Frame() {
    log_.DeliverQueued();
    session_.DeliverMessages();
    session_.NetworkSend();
  }

 private:
  // Declared before the session, which is constructed with it and must be destroyed first.
  Log log_;
  NetSession session_;
};

}  // namespace
}  // namespace sh

int main() {
  sh::Client client;
  std::string pending;
  bool running = true;
  while (running) {
    // Waits at most one millisecond for input. This paces the loop and keeps frames running while
    // the test is silent.
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (poll(&fd, 1, 1) > 0) {
      char buffer[4096];
      const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
      // Zero means stdin was closed. Leaving the loop still reaches the disconnect below.
      if (n <= 0) break;  // the test went away
      pending.append(buffer, static_cast<std::size_t>(n));
      // One read can bring several lines or part of one. After "ping a\npi" the first line is run
      // and "pi" stays in pending until its newline comes. Lines after "quit" are not run.
      for (std::size_t end; running && (end = pending.find('\n')) != std::string::npos;) {
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        running = client.Command(line);
      }
    }
    client.Frame();
  }
  // The extra frame gives the disconnect a chance to go out before the session is destroyed.
  client.Command("disconnect");
  client.Frame();
  return 0;
}

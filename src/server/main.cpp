// shadowhill-server: the room server that multiplayer connects to.

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/format.h"
#include "platform/core/log.h"
#include "server/enet_room_server.h"

namespace {

// Passed as .data() to C output functions, which works because a string literal ends in a null
// byte.
constexpr std::string_view kUsage =
    "Usage: shadowhill-server [options]\n"
    "  --bind ADDRESS          IPv4 address to listen on (default 127.0.0.1; 0.0.0.0 for every interface)\n"
    "  --port PORT             UDP port (default 27960; 0 picks a free one)\n"
    "  --stats-interval SECS   log rooms, clients and messages per second every SECS seconds (default off)\n"
    "  --max-clients N         connections at once (default 4000, at most 4095)\n"
    "  --rate-limit N          messages per second per client (default 600; 0 turns the limit off)\n"
    "  --peer-timeout-ms MS    drop a peer that has not answered for MS milliseconds (default: ENet's)\n"
    "  --max-malformed N       disconnect a client after N malformed messages (default 8)\n"
    "  --help                  this text\n"
    "Logs go to standard error. SIGINT or SIGTERM stops the server cleanly.\n";

struct Options {
  sh::RoomServerConfig config;
  double statsInterval = 0.0;
  bool help = false;
};

// Accepts the text only if all of it is a number in T's range: "80x" stops at the x and fails, as
// do an empty text, a leading "+" and, for unsigned types, "-1". A rejected text may still have
// changed out.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Returns the error text, or nullopt when the arguments are good.
std::optional<std::string> ParseOptions(int argc, char** argv, Options& o) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    // Checked first because it takes no value; parsing goes on, so a bad option after it is still
    // an error.
    if (a == "--help" || a == "-h") {
      o.help = true;
      continue;
    }
    // An unknown word in last place ends up here too, hence the two-way message; with something
    // after it, it reaches "unknown option" below.
    if (i + 1 >= args.size()) return sh::Format("{0} needs a value, or is not an option", a);
    const std::string_view v = args[++i];
    if (a == "--bind") {
      o.config.bindAddress = std::string(v);
    } else if (a == "--port") {
      unsigned port = 0;
      if (!ParseNumber(v, port) || port > 65535) return sh::Format("--port {0} is not a port number", v);
      o.config.port = static_cast<std::uint16_t>(port);
    } else if (a == "--stats-interval") {
      if (!ParseNumber(v, o.statsInterval) || o.statsInterval < 0)
        return sh::Format("--stats-interval {0} is not a number of seconds", v);
    } else if (a == "--max-clients") {
      if (!ParseNumber(v, o.config.maxClients) || o.config.maxClients == 0 || o.config.maxClients > 4095) {
        return sh::Format("--max-clients {0} is not a count from 1 to 4095", v);
      }
    } else if (a == "--rate-limit") {
      // from_chars also reads "inf" and "nan", which the isfinite test below turns away.
      double rate = 0;
      // Under one a second the bucket never holds a whole message: the server would refuse everything.
      if (!ParseNumber(v, rate) || !std::isfinite(rate) || !(rate == 0 || rate >= 1)) {
        return sh::Format("--rate-limit {0} is not a rate: 0 (off) or at least 1 message per second", v);
      }
      o.config.limits.messagesPerSecond = rate;
      // The bucket holds one second's worth: at 600 a quiet client may send 600 messages at once
      // before the rate applies.
      o.config.limits.messageBurst = rate;
    } else if (a == "--max-malformed") {
      if (!ParseNumber(v, o.config.limits.maxMalformedMessages) || o.config.limits.maxMalformedMessages < 1) {
        return sh::Format("--max-malformed {0} is not a count of at least 1", v);
      }
    } else if (a == "--peer-timeout-ms") {
      if (!ParseNumber(v, o.config.peerTimeoutMs))
        return sh::Format("--peer-timeout-ms {0} is not a number", v);
    } else {
      return sh::Format("unknown option {0}", a);
    }
  }
  return std::nullopt;
}

// The signals arrive through a descriptor, so no handler and no global flag is needed.
int OpenSignalDescriptor() {
  // Blocking keeps the signals pending for the descriptor; unblocked, their default action would
  // end the process before Shutdown runs.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  if (sigprocmask(SIG_BLOCK, &signals, nullptr) != 0) return -1;
  return signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
}

// The name of a pending stop signal, or nullopt.
std::optional<std::string_view> PendingStop(int fd) {
  signalfd_siginfo info{};
  // The descriptor is non-blocking, so with no signal pending the read fails at once and the
  // serving loop goes on.
  if (read(fd, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) return std::nullopt;
  return info.ssi_signo == SIGINT ? "SIGINT" : "SIGTERM";
}

// Turns the service's running totals into rates by remembering the totals of the last report.
class StatsReporter {
 public:
  StatsReporter(sh::Log& log, double interval) : log_(log), interval_(interval), last_(Clock::now()) {}

  void MaybeReport(const sh::RoomServiceStats& s) {
    if (interval_ <= 0) return;
    const auto now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - last_).count();
    if (elapsed < interval_) return;
    // Divided by the time really elapsed, as calls come only between service steps: from 1000 to
    // 7000 messages in 10 s is 600 per second. The malformed and rate-limited counts are totals
    // since the start.
    log_.Info(
        "Stats: {0} rooms, {1} clients, {2} messages/s in, {3} messages/s out, {4} malformed, {5} "
        "rate-limited",
        s.rooms, s.clients, static_cast<long long>((s.messagesIn - lastIn_) / elapsed),
        static_cast<long long>((s.messagesOut - lastOut_) / elapsed), s.malformed, s.rateLimited);
    // Counting from now rather than from the due time means a late report is not followed by a
    // catch-up one.
    last_ = now;
    lastIn_ = s.messagesIn;
    lastOut_ = s.messagesOut;
  }

 private:
  using Clock = std::chrono::steady_clock;
  sh::Log& log_;
  double interval_;
  Clock::time_point last_;
  std::uint64_t lastIn_ = 0;
  std::uint64_t lastOut_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  // Exit status 2 stands for bad arguments, 1 for a failed start, 0 for help or a normal stop.
  if (auto error = ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "shadowhill-server: %s\n%s", error->c_str(), kUsage.data());
    return 2;
  }
  if (options.help) {
    std::fputs(kUsage.data(), stdout);
    return 0;
  }

  sh::Log log;
  log.SetEcho(true);
  // Done before the socket is bound, so a stop request during Start waits in the descriptor until
  // the loop below reads it.
  const int signals = OpenSignalDescriptor();
  if (signals < 0) {
    log.Error("Could not take over SIGINT and SIGTERM; stopping");
    return 1;
  }

  sh::EnetRoomServer server(log, options.config);
  std::string error;
  if (!server.Start(error)) {
    log.Error("Could not start: {0}", error);
    return 1;
  }
  log.Info("Listening on {0}:{1} (protocol version {2})", options.config.bindAddress, server.Port(),
           sh::kProtocolVersion);

  StatsReporter stats(log, options.statsInterval);
  std::optional<std::string_view> stop;
  // A signal does not interrupt the wait inside Service; it is noticed at the next check, within
  // about 20 ms when idle.
  while (!(stop = PendingStop(signals))) {
    server.Service(20);
    stats.MaybeReport(server.Stats());
  }
  log.Info("Shutting down ({0})", *stop);
  server.Shutdown();
  close(signals);
  log.Info("Stopped");
  return 0;
}

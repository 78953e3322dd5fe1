// netload: N rooms x 4 clients sending RPC-sized messages through the room server, against the same
// traffic through a bare ENet relay (no decoding, no rooms: each packet forwarded as is to the other
// three of its group) in the same run. Prints deliveries per second and delivery latency.
//
//   sh_bench_netload [--rooms 10,250] [--seconds 2] [--inflight 8] [--threads 4] [--paced-rates 3,10,30]
//
// Phases per target: paced (every client sends R messages a second, for each R of --paced-rates:
// the latency a game sees), then saturated (every client keeps --inflight messages outstanding:
// the throughput).

#include <enet/enet.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/net/protocol.h"
#include "server/enet_room_server.h"

namespace sh {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kClientsPerRoom = 4;

// Send stamps and receipts both use this steady clock in one process, so wall-clock changes cannot
// disturb their difference.
std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Delivery latency in microsecond buckets up to one second.
class Histogram {
 public:
  Histogram() : buckets_(1000000, 0) {}
  void Add(std::int64_t ns) {
    // 1,234,567 ns falls in bucket 1234 and reads back as 1.234 ms. A negative difference counts
    // as zero, and a second or more lands in the last bucket, so the index stays in range.
    const std::int64_t us = std::max<std::int64_t>(0, ns / 1000);
    ++buckets_[static_cast<std::size_t>(
        std::min<std::int64_t>(us, static_cast<std::int64_t>(buckets_.size()) - 1))];
    ++count_;
  }
  void Merge(const Histogram& o) {
    for (std::size_t i = 0; i < buckets_.size(); ++i) buckets_[i] += o.buckets_[i];
    count_ += o.count_;
  }
  double PercentileMs(double p) const {
    if (count_ == 0) return 0.0;
    // The answer is the first bucket where the running count exceeds the target: with 200 samples
    // and p = 0.50 the target is 100, so the 101st smallest sample decides.
    const auto target = static_cast<std::uint64_t>(p * static_cast<double>(count_));
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < buckets_.size(); ++i) {
      seen += buckets_[i];
      if (seen > target) return static_cast<double>(i) / 1000.0;
    }
    return static_cast<double>(buckets_.size()) / 1000.0;
  }
  std::uint64_t Count() const { return count_; }
  void Clear() {
    std::fill(buckets_.begin(), buckets_.end(), 0);
    count_ = 0;
  }

 private:
  std::vector<std::uint64_t> buckets_;
  std::uint64_t count_ = 0;
};

enum class Target { RoomServer, BareRelay };

// The same socket buffers as the room server's default, for the baseline and the clients.
void SetBuffers(ENetHost* host) {
  const int bytes = RoomServerConfig{}.socketBufferBytes;
  enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, bytes);
  enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, bytes);
}
// Run writes the phase and the workers poll it. Setup connects and fills the rooms without load,
// Warmup sends without recording, Measure sends and records, and Stop ends the worker loops.
enum class Phase : int { Setup, Warmup, Measure, Stop };

// The baseline: one thread, one ENet host, packets forwarded unread to the other members of the
// group the peer named in its first packet.
class BareRelay {
 public:
  bool Start() {
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    // Port 0 lets the system pick a free port; the bound socket is then asked which one it got,
    // for Port() to return.
    address.port = 0;
    // 4095 is the most peers ENet allows in one host, enough for 1023 rooms of four.
    host_ = enet_host_create(&address, 4095, 2, 0, 0);
    if (!host_) return false;
    SetBuffers(host_);
    ENetAddress bound{};
    enet_socket_get_address(host_->socket, &bound);
    port_ = bound.port;
    thread_ = std::thread([this] { Run(); });
    return true;
  }
  void Stop() {
    // The thread has to be gone before the host is destroyed, since Run uses the host without a
    // lock.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (host_) enet_host_destroy(host_);
    host_ = nullptr;
  }
  std::uint16_t Port() const { return port_; }

 private:
  void Run() {
    ENetEvent e;
    while (!stop_) {
      // As the room server does: one service per batch of datagrams, its events drained after.
      for (int wait = 5, handled = 0; handled < 8192; wait = 0) {
        // Only the first pass may block, for up to 5 ms; later ones poll and leave once nothing is
        // waiting. The cap of 8192 events is tested between batches, so steady traffic cannot put
        // off the flush and the stop test for ever.
        int r = enet_host_service(host_, &e, static_cast<enet_uint32>(wait));
        if (r <= 0) break;
        for (; r > 0; r = enet_host_check_events(host_, &e), ++handled) {
          if (e.type == ENET_EVENT_TYPE_RECEIVE) Forward(e);
        }
      }
      enet_host_flush(host_);
    }
  }
  void Forward(ENetEvent& e) {
    ENetPacket* p = e.packet;
    // A peer's first packet is its registration: four bytes holding the group number, which are
    // consumed here and not forwarded.
    if (!e.peer->data) {
      std::uint32_t group = 0;
      if (p->dataLength == 4) std::memcpy(&group, p->data, 4);
      if (groups_.size() <= group) groups_.resize(group + 1);
      groups_[group].push_back(e.peer);
      // Stored one higher because null means not registered yet: group 0 is kept as 1, and the
      // read below takes the 1 off again.
      e.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(group + 1));
      enet_packet_destroy(p);
      return;
    }
    const auto group = reinterpret_cast<std::uintptr_t>(e.peer->data) - 1;
    for (ENetPeer* member : groups_[group]) {
      if (member != e.peer) enet_peer_send(member, e.channelID, p);
    }
    // Each accepted send adds a reference to the one shared packet, and ENet frees it when the
    // last is released. If no send took a reference, as in a group of one, it has to be freed
    // here.
    if (p->referenceCount == 0) enet_packet_destroy(p);
  }

  ENetHost* host_ = nullptr;
  std::uint16_t port_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::vector<std::vector<ENetPeer*>> groups_;
};

struct BenchClient {
  ENetPeer* peer = nullptr;
  int room = 0;
  int slot = 0;
  bool connected = false;
  bool inRoom = false;
  // Running totals from the first message on. A reset between phases leaves them alone, so the
  // saturation window still knows how much is under way.
  std::uint64_t sent = 0;
  std::uint64_t delivered = 0;  // receipts of this client's messages by the others
  double nextSend = 0.0;
};

struct Settings {
  std::vector<int> rooms = {10, 250};
  double seconds = 2.0;
  int inflight = 8;
  int threads = 4;
  std::vector<double> pacedRates = {3.0, 10.0, 30.0};
};

// A share of the clients on one ENet host, stepped by one thread.
class Worker {
 public:
  // `pacedRate`: messages a second per client, or 0 for saturation.
  Worker(Target target, std::uint16_t port, std::vector<int> rooms, const Settings& s,
         const std::atomic<int>& phase, const std::atomic<double>& pacedRate)
      : target_(target), port_(port), settings_(s), phase_(phase), pacedRate_(pacedRate) {
    // The settings, phase and rate are held by reference and must outlive the worker. All four
    // clients of a room belong to the same worker, which can therefore match receipts to senders
    // without sharing state between threads.
    for (int room : rooms) {
      for (int slot = 0; slot < kClientsPerRoom; ++slot) clients_.push_back(BenchClient{nullptr, room, slot});
    }
  }
  ~Worker() {
    if (host_) enet_host_destroy(host_);
  }

  void Run() {
    host_ = enet_host_create(nullptr, clients_.size() + 1, 2, 0, 0);
    SetBuffers(host_);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port_;
    for (std::size_t i = 0; i < clients_.size(); ++i) {
      clients_[i].peer = enet_host_connect(host_, &address, 2, 0);
      // The index travels in the peer's data pointer and ClientOf turns it back into a client, so
      // the order of clients_ must not change from here on.
      clients_[i].peer->data = reinterpret_cast<void*>(i);
    }
    Phase last = Phase::Setup;
    while (Phase(phase_.load()) != Phase::Stop) {
      const Phase now = Phase(phase_.load());
      // Results are handed over on the way out of Measure. Going straight from Measure to Stop
      // could end the loop before this line runs, so the phase returns to Warmup first.
      if (last == Phase::Measure && now != Phase::Measure) Publish();
      last = now;
      ENetEvent e;
      for (int wait = 1, handled = 0; handled < 8192; wait = 0) {
        int r = enet_host_service(host_, &e, static_cast<enet_uint32>(wait));
        if (r <= 0) break;
        for (; r > 0; r = enet_host_check_events(host_, &e), ++handled) Handle(e);
      }
      if (Phase(phase_.load()) != Phase::Setup) SendWhatIsDue();
      enet_host_flush(host_);
    }
    for (BenchClient& c : clients_) enet_peer_disconnect(c.peer, 0);
    enet_host_flush(host_);
  }

  bool Ready() const { return ready_.load(); }
  // Only raises a flag: the histogram belongs to the worker thread, which clears it in its next
  // SendWhatIsDue.
  void ResetCounts() { resetRequested_ = true; }
  // Counts each time a measured phase ends and its results are published.
  std::uint64_t Published() const { return published_.load(); }
  void AddResults(Histogram& latency, std::uint64_t& deliveries) const {
    std::lock_guard lock(resultsMutex_);
    latency.Merge(publishedLatency_);
    deliveries += publishedDeliveries_;
  }

 private:
  BenchClient& ClientOf(ENetPeer* p) { return clients_[reinterpret_cast<std::uintptr_t>(p->data)]; }

  void Send(BenchClient& c, const Bytes& packet) {
    ENetPacket* p = enet_packet_create(packet.data(), packet.size(), ENET_PACKET_FLAG_RELIABLE);
    enet_peer_send(c.peer, 0, p);
  }

  std::string RoomName(int room) const { return "bench-" + std::to_string(room); }

  void Handle(ENetEvent& e) {
    if (e.type == ENET_EVENT_TYPE_CONNECT) {
      BenchClient& c = ClientOf(e.peer);
      c.connected = true;
      if (target_ == Target::RoomServer) {
        Send(c, EncodeClientMessage(HelloRequest{}));
      } else {
        // The bare relay sends no answer, so inRoom here means just that the group number was
        // sent. It shares reliable channel 0 with the later messages and so arrives ahead of them.
        const auto group = static_cast<std::uint32_t>(c.room);
        Bytes id(4);
        std::memcpy(id.data(), &group, 4);
        Send(c, id);
        c.inRoom = true;
        CheckReady();
      }
      return;
    }
    if (e.type != ENET_EVENT_TYPE_RECEIVE) return;
    BenchClient& c = ClientOf(e.peer);
    // A view into ENet's packet, valid only until the destroy below. The bare relay passes bytes
    // on unchanged, so they decode as a client message, while the room server delivers them inside
    // a server message.
    const std::span<const std::uint8_t> data(e.packet->data, e.packet->dataLength);
    if (target_ == Target::RoomServer) {
      HandleRoomServer(c, data);
    } else if (Decoded<ClientMessage> d = DecodeClientMessage(data)) {
      if (auto* rpc = std::get_if<RpcMessage>(&*d.message)) Received(*rpc);
    }
    enet_packet_destroy(e.packet);
  }

  void HandleRoomServer(BenchClient& c, std::span<const std::uint8_t> data) {
    Decoded<ServerMessage> d = DecodeServerMessage(data);
    if (!d) return;
    if (std::holds_alternative<WelcomeEvent>(*d.message)) {
      // Slot 0 alone creates the room. The others do nothing on their welcome, because a join sent
      // now could reach the server before the room exists.
      if (c.slot == 0)
        Send(c, EncodeClientMessage(CreateRoomRequest{RoomName(c.room), RoomOptions{4, true, false}}));
    } else if (std::holds_alternative<RoomEnteredEvent>(*d.message)) {
      c.inRoom = true;
      if (c.slot == 0) {
        // The room exists now: its other three may come in.
        for (BenchClient& other : clients_) {
          if (other.room == c.room && other.slot != 0)
            Send(other, EncodeClientMessage(JoinRoomRequest{RoomName(c.room)}));
        }
      }
      CheckReady();
    } else if (auto* t = std::get_if<IncomingTraffic>(&*d.message)) {
      if (auto* rpc = std::get_if<RpcMessage>(&t->message)) Received(*rpc);
    }
  }

  void CheckReady() {
    if (std::all_of(clients_.begin(), clients_.end(), [](const BenchClient& c) { return c.inRoom; }))
      ready_ = true;
  }

  void Received(const RpcMessage& rpc) {
    // Reads what SendOne wrote: the sender's index, then its send time as raw bytes. The two
    // methods have to change together.
    if (rpc.args.size() != 2) return;
    const auto sender = static_cast<std::size_t>(std::get<std::int32_t>(rpc.args[0]));
    const Bytes& stamp = std::get<Bytes>(rpc.args[1]);
    std::int64_t sentAt = 0;
    std::memcpy(&sentAt, stamp.data(), sizeof sentAt);
    // Counted outside Measure too, because the send window depends on it; only latency and
    // throughput are limited to the measured phase.
    if (sender < clients_.size()) ++clients_[sender].delivered;
    if (Phase(phase_.load()) == Phase::Measure) {
      latency_.Add(NowNs() - sentAt);
      ++deliveries_;
    }
  }

  void Publish() {
    {
      // The copy is complete before the counter moves, so whoever sees the new count finds the
      // full results of that phase.
      std::lock_guard lock(resultsMutex_);
      publishedLatency_ = latency_;
      publishedDeliveries_ = deliveries_;
    }
    ++published_;
  }

  void SendWhatIsDue() {
    if (resetRequested_.exchange(false)) {
      latency_.Clear();
      deliveries_ = 0;
    }
    const double rate = pacedRate_.load();
    const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    for (std::size_t i = 0; i < clients_.size(); ++i) {
      BenchClient& c = clients_[i];
      if (!c.inRoom) continue;
      if (rate > 0) {
        // Spreads the first sends over one period so the clients do not fire together: at 10 a
        // second, client 0 is due now and client 100 about 10 ms later.
        if (c.nextSend == 0.0) c.nextSend = now + (static_cast<double>(i % 997) / 997.0) / rate;
        while (c.nextSend <= now) {
          SendOne(c, i);
          // Stepping from the due time and not from now keeps the average rate: after a stall the
          // loop sends what was missed.
          c.nextSend += 1.0 / rate;
        }
      } else {
        c.nextSend = 0.0;
        // Both sides of the test count deliveries. With 8 in flight the window is 24: eight
        // messages go out while delivered is 0, the first receipt (24 < 25) admits the ninth, and
        // the fourth (27 < 28) the tenth.
        const auto window = static_cast<std::uint64_t>(settings_.inflight) * (kClientsPerRoom - 1);
        while (c.sent * (kClientsPerRoom - 1) < c.delivered + window) SendOne(c, i);
      }
    }
  }

  void SendOne(BenchClient& c, std::size_t index) {
    const std::int64_t now = NowNs();
    Bytes stamp(sizeof now);
    std::memcpy(stamp.data(), &now, sizeof now);
    const RpcMessage rpc{
        15, "SyncAction", {static_cast<std::int32_t>(index), std::move(stamp)}, NetTarget::Others};
    Send(c, EncodeClientMessage(rpc));
    ++c.sent;
  }

  Target target_;
  std::uint16_t port_;
  const Settings& settings_;
  const std::atomic<int>& phase_;
  const std::atomic<double>& pacedRate_;
  ENetHost* host_ = nullptr;
  std::vector<BenchClient> clients_;
  std::atomic<bool> ready_{false};
  std::atomic<bool> resetRequested_{false};
  Histogram latency_;
  std::uint64_t deliveries_ = 0;
  mutable std::mutex resultsMutex_;
  Histogram publishedLatency_;
  std::uint64_t publishedDeliveries_ = 0;
  std::atomic<std::uint64_t> published_{0};
};

struct PhaseResult {
  double deliveriesPerSecond = 0;
  double p50 = 0;
  double p99 = 0;
};

struct RunResult {
  PhaseResult saturated;
  std::vector<PhaseResult> paced;  // one per paced rate
  bool ok = false;
};

RunResult Run(Target target, std::uint16_t port, int rooms, const Settings& s) {
  std::atomic<int> phase{int(Phase::Setup)};
  std::atomic<double> paced{0.0};
  std::vector<std::unique_ptr<Worker>> workers;
  // Never more threads than rooms, so no worker is left without clients.
  const int threads = std::max(1, std::min(s.threads, rooms));
  for (int t = 0; t < threads; ++t) {
    std::vector<int> mine;
    // Deals out whole rooms in turn: 10 rooms on 4 threads give 0, 4, 8 to the first worker and 3,
    // 7 to the last.
    for (int r = t; r < rooms; r += threads) mine.push_back(r);
    workers.push_back(std::make_unique<Worker>(target, port, mine, s, phase, paced));
  }
  std::vector<std::thread> running;
  for (auto& w : workers) running.emplace_back([&w] { w->Run(); });

  RunResult result;
  const auto setupDeadline = Clock::now() + std::chrono::seconds(30);
  while (!std::all_of(workers.begin(), workers.end(), [](const auto& w) { return w->Ready(); })) {
    if (Clock::now() > setupDeadline) {
      std::fprintf(stderr, "netload: clients did not all get into their rooms within 30 s\n");
      // The result goes back with ok still false. The threads are joined even so, since destroying
      // a joinable std::thread terminates the program.
      phase = int(Phase::Stop);
      for (auto& t : running) t.join();
      return result;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  auto measure = [&](double rate) {
    // The rate is set before the phase: on the first call it is still 0, which the workers would
    // take as saturation.
    paced = rate;
    phase = int(Phase::Warmup);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (auto& w : workers) w->ResetCounts();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the workers take the reset
    std::vector<std::uint64_t> before;
    // Noted before Measure begins, so a changed count can only mean that this phase was published.
    for (auto& w : workers) before.push_back(w->Published());
    phase = int(Phase::Measure);
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(s.seconds));
    // Back to Warmup, so the load goes on while each worker publishes. The time is taken at once,
    // which keeps the wait for the results out of the rate.
    phase = int(Phase::Warmup);
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    for (std::size_t i = 0; i < workers.size(); ++i) {
      while (workers[i]->Published() == before[i]) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Histogram all;
    std::uint64_t deliveries = 0;
    for (auto& w : workers) w->AddResults(all, deliveries);
    return PhaseResult{static_cast<double>(deliveries) / elapsed, all.PercentileMs(0.50),
                       all.PercentileMs(0.99)};
  };
  // Paced first: what a game sees, before saturation has stretched ENet's round-trip estimates.
  for (double rate : s.pacedRates) result.paced.push_back(measure(rate));
  result.saturated = measure(0.0);
  result.ok = true;
  phase = int(Phase::Stop);
  for (auto& t : running) t.join();
  return result;
}

bool ParseArgs(int argc, char** argv, Settings& s) {
  for (int i = 1; i + 1 < argc + 1; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help") return false;
    if (i + 1 >= argc) return false;
    const std::string_view v = argv[++i];
    if (a == "--rooms") {
      s.rooms.clear();
      std::size_t from = 0;
      while (from <= v.size()) {
        // For "10,250" the first comma is at 2 and yields 10; the next search finds none, so the
        // end of the text stands in and yields 250. Parts that do not start with a positive number
        // are dropped.
        const std::size_t comma = std::min(v.find(',', from), v.size());
        int n = 0;
        std::from_chars(v.data() + from, v.data() + comma, n);
        if (n > 0) s.rooms.push_back(n);
        from = comma + 1;
      }
    } else if (a == "--seconds") {
      s.seconds = std::stod(std::string(v));
    } else if (a == "--inflight") {
      s.inflight = std::stoi(std::string(v));
    } else if (a == "--threads") {
      s.threads = std::stoi(std::string(v));
    } else if (a == "--paced-rates") {
      s.pacedRates.clear();
      std::size_t from = 0;
      while (from <= v.size()) {
        const std::size_t comma = std::min(v.find(',', from), v.size());
        const double rate = std::stod(std::string(v.substr(from, comma - from)));
        // Zero is dropped because the workers read it as saturation. An empty list is accepted and
        // leaves just the saturated phase.
        if (rate > 0) s.pacedRates.push_back(rate);
        from = comma + 1;
      }
    } else {
      return false;
    }
  }
  return !s.rooms.empty() && s.seconds > 0 && s.inflight > 0 && s.threads > 0;
}

void Print(const char* name, const RunResult& r) {
  std::printf("  %-20s %13.0f %8.2f %8.2f", name, r.saturated.deliveriesPerSecond, r.saturated.p50,
              r.saturated.p99);
  for (const PhaseResult& p : r.paced) std::printf("   %6.2f %6.2f", p.p50, p.p99);
  std::printf("\n");
}

}  // namespace
}  // namespace sh

int main(int argc, char** argv) {
  sh::Settings settings;
  if (!sh::ParseArgs(argc, argv, settings)) {
    std::fprintf(stderr,
                 "usage: sh_bench_netload [--rooms 10,250] [--seconds 2] [--inflight 8] [--threads 4] "
                 "[--paced-rates 3,10,30]\n");
    return 2;
  }
  if (enet_initialize() != 0) return 1;
  sh::Log log;  // the server's lines wait in its queue; only failures are printed
  int status = 0;
  for (int rooms : settings.rooms) {
    sh::RoomServerConfig config;
    config.port = 0;
    config.limits.messagesPerSecond = 0;  // the load is the point
    config.limits.maxRooms = 4096;
    sh::RoomServerThread server(log, config);
    std::string error;
    if (!server.Start(error)) {
      std::fprintf(stderr, "netload: the room server did not start: %s\n", error.c_str());
      return 1;
    }
    const sh::RunResult relay = sh::Run(sh::Target::RoomServer, server.Port(), rooms, settings);
    // Stopped before the baseline starts, so the two servers do not compete for processor time.
    server.Stop();

    sh::BareRelay bare;
    if (!bare.Start()) {
      std::fprintf(stderr, "netload: the bare relay did not start\n");
      return 1;
    }
    const sh::RunResult baseline = sh::Run(sh::Target::BareRelay, bare.Port(), rooms, settings);
    bare.Stop();
    log.DeliverQueued();
    if (!relay.ok || !baseline.ok) {
      status = 1;
      continue;
    }

    std::printf(
        "netload: %d rooms x 4 clients, RPC to Others (3 deliveries each); saturated: %d in flight per "
        "client; paced: R msg/s per client; %.1f s per phase, %d generator threads; latencies in ms\n",
        rooms, settings.inflight, settings.seconds, settings.threads);
    std::printf("  %-20s %13s %8s %8s", "", "deliveries/s", "p50", "p99");
    for (double rate : settings.pacedRates) std::printf("   R=%-4.0f p50/p99 ", rate);
    std::printf("\n");
    sh::Print("room server relay", relay);
    sh::Print("bare ENet relay", baseline);
    // The floor of 1 avoids dividing by zero when nothing was delivered. 300,000 bare against
    // 200,000 through the room server prints 1.50x.
    const double ratio =
        baseline.saturated.deliveriesPerSecond / std::max(1.0, relay.saturated.deliveriesPerSecond);
    std::printf("  throughput ratio bare/relay: %.2fx (goal <= 2x)", ratio);
    // paced[i] belongs to pacedRates[i] because Run measures the rates in list order.
    for (std::size_t i = 0; i < relay.paced.size(); ++i) {
      std::printf("; paced p99 at R=%.0f %.2f ms", settings.pacedRates[i], relay.paced[i].p99);
    }
    std::printf(relay.paced.empty() ? "\n\n" : " (goal < 2 ms)\n\n");
  }
  enet_deinitialize();
  return status;
}

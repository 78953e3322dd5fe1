/*
 * Runs the room logic in the same process and links it to sessions through queues instead of
 * sockets. A transport holds outgoing packets until Flush passes them straight into the
 * RoomService; the service answers through the Hub, which appends events to the target link's
 * inbox, and Poll empties that inbox. Hub and transports share the Link objects: a transport owns
 * its Link, and the Hub keeps a raw pointer to it by connection id while it is open.
 */
#include "platform/net/in_memory_network.h"

#include <deque>
#include <map>

namespace sh {

namespace {

struct Link {
  std::string label;
  ConnectionId id = 0;
  bool open = false;
  std::deque<TransportEvent> inbox;
};

}  // namespace

// The service gets this object as its outbox and reads `now` as its clock. It is declared last, so
// the clock and the link map exist before it is built and outlive it on destruction.
struct InMemoryNetwork::Hub : RoomOutbox {
  Hub(Log& log, RoomLimits limits)
      : service(
            *this, log, [this] { return now; }, limits) {}

  void Send(std::span<const ConnectionId> to, NetChannel channel,
            std::span<const std::uint8_t> packet) override {
    for (ConnectionId id : to) {
      auto it = links.find(id);
      if (it == links.end() || !it->second->open) continue;
      TransportEvent e;
      e.kind = TransportEvent::Kind::Received;
      e.channel = channel;
      e.packet.assign(packet.begin(), packet.end());
      it->second->inbox.push_back(std::move(e));
    }
  }

  void Close(ConnectionId id) override {
    auto it = links.find(id);
    if (it == links.end()) return;
    Link& link = *it->second;
    link.open = false;
    TransportEvent e;
    e.kind = TransportEvent::Kind::Disconnected;
    e.reason = "closed by the server";
    // The event queues behind packets already in the inbox, so the session still receives those
    // before it learns of the close.
    link.inbox.push_back(std::move(e));
    links.erase(it);
  }

  double now = 0.0;
  ConnectionId nextId = 1;
  std::map<ConnectionId, Link*> links;
  RoomService service;
};

namespace {

class InMemoryTransport : public NetTransport {
 public:
  InMemoryTransport(std::shared_ptr<InMemoryNetwork::Hub> hub, std::string label) : hub_(std::move(hub)) {
    link_.label = std::move(label);
  }
  ~InMemoryTransport() override { Close(); }

  bool Open(std::string_view, std::string&) override {
    Close();
    link_.inbox.clear();
    // A fresh id for each opening keeps anything addressed to the earlier connection from reaching
    // this one.
    link_.id = hub_->nextId++;
    link_.open = true;
    // Registered before the service hears of the connection, so that calls it makes for this id
    // can find the link.
    hub_->links[link_.id] = &link_;
    hub_->service.Connect(link_.id, "memory:" + link_.label);
    link_.inbox.push_back(TransportEvent{TransportEvent::Kind::Connected, NetChannel::Reliable, {}, {}});
    return true;
  }

  void Close() override {
    if (!link_.open) {
      // Packets can be left over when the link was cut or closed from the other side; they must
      // not go out on the next connection.
      outgoing_.clear();
      return;
    }
    // What was sent before the close still reaches the room logic, as it would with a graceful
    // goodbye.
    Flush();
    if (!link_.open) return;  // the flush made the server close it
    link_.open = false;
    // Removed first, so that whatever the service sends while handling the disconnect no longer
    // finds this link.
    hub_->links.erase(link_.id);
    hub_->service.Disconnect(link_.id);
    link_.inbox.clear();
  }

  void Send(NetChannel channel, Bytes packet) override {
    if (link_.open) outgoing_.push_back({channel, std::move(packet)});
  }

  void Flush() override {
    std::deque<std::pair<NetChannel, Bytes>> batch;
    // Taken out first, so a packet queued while the room logic runs waits for the next flush and
    // does not disturb the loop.
    batch.swap(outgoing_);
    for (auto& [channel, packet] : batch) {
      // Handling one packet can make the server close the link, and the rest of the batch is then
      // dropped.
      if (!link_.open) break;
      hub_->service.Receive(link_.id, channel, packet);
    }
  }

  void Poll(std::vector<TransportEvent>& out) override {
    while (!link_.inbox.empty()) {
      out.push_back(std::move(link_.inbox.front()));
      link_.inbox.pop_front();
    }
  }

  Link& link() { return link_; }

 private:
  std::shared_ptr<InMemoryNetwork::Hub> hub_;
  Link link_;
  std::deque<std::pair<NetChannel, Bytes>> outgoing_;
};

}  // namespace

InMemoryNetwork::InMemoryNetwork(Log& log, RoomLimits limits) : hub_(std::make_shared<Hub>(log, limits)) {}

InMemoryNetwork::~InMemoryNetwork() = default;

std::unique_ptr<NetTransport> InMemoryNetwork::MakeTransport(std::string label) {
  return std::make_unique<InMemoryTransport>(hub_, std::move(label));
}

void InMemoryNetwork::AdvanceTime(double seconds) {
  hub_->now += seconds;
}

double InMemoryNetwork::Now() const {
  return hub_->now;
}

bool InMemoryNetwork::Cut(std::string_view label) {
  for (auto it = hub_->links.begin(); it != hub_->links.end(); ++it) {
    Link& link = *it->second;
    if (link.label != label) continue;
    // The id is copied because the service is told only after the entry is gone. With duplicate
    // labels the lowest id is cut, as the map is ordered by id.
    const ConnectionId id = link.id;
    link.open = false;
    link.inbox.clear();
    link.inbox.push_back(
        TransportEvent{TransportEvent::Kind::Disconnected, NetChannel::Reliable, {}, "connection lost"});
    hub_->links.erase(it);
    hub_->service.Disconnect(id);
    return true;
  }
  return false;
}

const RoomService& InMemoryNetwork::Service() const {
  return hub_->service;
}

}  // namespace sh

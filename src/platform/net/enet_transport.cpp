/*
 * Carries packets to one server over an ENet client host that owns a single peer. Open resolves
 * the address and starts the handshake, and Poll later reports its outcome along with received
 * packets and the loss of the link. Send queues on the peer only once the handshake is done, and
 * Flush puts the queue on the wire. Host, peer and the connected flag live and die together in
 * DestroyHost, so Open can be called again after a failure or a close.
 */
#include "platform/net/enet_transport.h"

#include <charconv>
#include <deque>

#include <enet/enet.h>

#include "platform/core/format.h"

namespace sh {

namespace {

constexpr std::size_t kChannels = 2;

class EnetTransport : public NetTransport {
 public:
  explicit EnetTransport(EnetTransportOptions options) : options_(options) {
    // The result is kept because a constructor cannot return it: Open reports the failure, and the
    // destructor pairs enet_deinitialize only with a successful start.
    initialized_ = enet_initialize() == 0;
  }
  ~EnetTransport() override {
    Close();
    if (initialized_) enet_deinitialize();
  }
  EnetTransport(const EnetTransport&) = delete;
  EnetTransport& operator=(const EnetTransport&) = delete;

  bool Open(std::string_view address, std::string& error) override {
    Close();
    if (!initialized_) {
      error = "ENet could not be initialised";
      return false;
    }
    std::string hostName;
    std::uint16_t port = 0;
    if (!ParseNetAddress(address, hostName, port)) {
      error = Format("\"{0}\" is not a server address (host or host:port)", address);
      return false;
    }
    ENetAddress target{};
    if (enet_address_set_host(&target, hostName.c_str()) != 0) {
      error = Format("the host \"{0}\" is unknown", hostName);
      return false;
    }
    target.port = port;
    // A null address makes a client host that does not listen; it has room for one peer, and the
    // two zeros leave bandwidth unlimited.
    host_ = enet_host_create(nullptr, 1, kChannels, 0, 0);
    if (!host_) {
      error = "no local UDP socket could be opened";
      return false;
    }
    // This only begins the handshake. A true result from Open therefore means "trying", and the
    // Connected event from Poll means "done".
    peer_ = enet_host_connect(host_, &target, kChannels, 0);
    if (!peer_) {
      error = "ENet could not start the connection";
      DestroyHost();
      return false;
    }
    if (options_.timeoutMs > 0) {
      // Minimum and maximum are equal, so the link is given up after timeoutMs however many
      // resends ENet has made.
      enet_peer_timeout(peer_, ENET_PEER_TIMEOUT_LIMIT, options_.timeoutMs, options_.timeoutMs);
    }
    connected_ = false;
    return true;
  }

  void Close() override {
    if (!host_) return;
    if (peer_ && connected_) {
      enet_host_flush(host_);  // what is queued goes before the goodbye
      enet_peer_disconnect(peer_, 0);
      enet_host_flush(host_);
    }
    DestroyHost();
  }

  void Send(NetChannel channel, Bytes packet) override {
    if (!peer_ || !connected_) return;
    const enet_uint32 flags = channel == NetChannel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
    ENetPacket* p = enet_packet_create(packet.data(), packet.size(), flags);
    // ENet takes ownership of the packet only when the send succeeds; after a refusal it must be
    // destroyed here or it leaks.
    if (p && enet_peer_send(peer_, static_cast<enet_uint8>(channel), p) != 0) enet_packet_destroy(p);
  }

  void Flush() override {
    if (host_) enet_host_flush(host_);
  }

  void Poll(std::vector<TransportEvent>& out) override {
    ENetEvent event;
    // The zero timeout keeps the frame from blocking: the loop drains what is ready and stops.
    while (host_ && enet_host_service(host_, &event, 0) > 0) {
      switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
          connected_ = true;
          out.push_back(TransportEvent{TransportEvent::Kind::Connected, NetChannel::Reliable, {}, {}});
          break;
        case ENET_EVENT_TYPE_RECEIVE: {
          TransportEvent e;
          e.kind = TransportEvent::Kind::Received;
          // Send uses the enum value as the ENet channel number, so NetChannel::Reliable must stay
          // 0 for the two directions to agree.
          e.channel = event.channelID == 0 ? NetChannel::Reliable : NetChannel::Unreliable;
          e.packet.assign(event.packet->data, event.packet->data + event.packet->dataLength);
          enet_packet_destroy(event.packet);
          out.push_back(std::move(e));
          break;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
          TransportEvent e;
          e.kind = TransportEvent::Kind::Disconnected;
          // Must be read before DestroyHost clears the flag, which tells a lost link from a
          // connect that was never answered.
          e.reason = connected_ ? "the server closed the connection or stopped answering"
                                : "the server did not answer";
          out.push_back(std::move(e));
          peer_ = nullptr;
          DestroyHost();
          return;
        }
        case ENET_EVENT_TYPE_NONE:
          break;
      }
    }
  }

 private:
  void DestroyHost() {
    if (host_) enet_host_destroy(host_);
    host_ = nullptr;
    peer_ = nullptr;
    connected_ = false;
  }

  EnetTransportOptions options_;
  bool initialized_ = false;
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  bool connected_ = false;
};

}  // namespace

bool ParseNetAddress(std::string_view address, std::string& host, std::uint16_t& port) {
  const std::size_t colon = address.rfind(':');
  if (colon == std::string_view::npos) {
    host = std::string(address);
    port = kDefaultServerPort;
    return !host.empty();
  }
  host = std::string(address.substr(0, colon));
  const std::string_view digits = address.substr(colon + 1);
  unsigned value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The end check refuses trailing characters, as in "host:80x", and an empty port fails in
  // from_chars. On a false return `host` has already been overwritten, while `port` is untouched.
  if (host.empty() || ec != std::errc() || end != digits.data() + digits.size() || value == 0 ||
      value > 65535) {
    return false;
  }
  port = static_cast<std::uint16_t>(value);
  return true;
}

std::unique_ptr<NetTransport> MakeEnetTransport(EnetTransportOptions options) {
  return std::make_unique<EnetTransport>(options);
}

}  // namespace sh

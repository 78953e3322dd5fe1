#pragma once
// The room logic on ENet: one UDP socket, two channels (0 reliable ordered, 1 unreliable
// sequenced). EnetRoomServer is stepped by its owner; RoomServerThread runs one on a thread so the
// game can host rooms inside its own process.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/log.h"
#include "platform/net/room_service.h"

namespace sh {

struct RoomServerConfig {
  std::string bindAddress = "127.0.0.1";
  std::uint16_t port = kDefaultServerPort;  // 0: any free port (Port() tells which)
  std::size_t maxClients = 4000;            // ENet allows at most 4095 peers per host
  // How long an unanswering peer is kept; 0 keeps ENet's default (several seconds).
  std::uint32_t peerTimeoutMs = 0;
  // UDP send and receive buffers. ENet's 256 KiB overflow under bursts from many clients and every
  // lost datagram costs a retransmission timeout; the kernel caps this at net.core.rmem_max.
  int socketBufferBytes = 4 * 1024 * 1024;
  RoomLimits limits;
};

class EnetRoomServer {
 public:
  EnetRoomServer(Log& log, RoomServerConfig config);
  ~EnetRoomServer();
  EnetRoomServer(const EnetRoomServer&) = delete;
  EnetRoomServer& operator=(const EnetRoomServer&) = delete;

  // Binds the socket. False with `error` when the address is bad or taken.
  bool Start(std::string& error);
  std::uint16_t Port() const;
  // Waits up to `timeoutMs` for traffic, handles everything that arrived and sends the answers.
  void Service(int timeoutMs);
  // Says goodbye to every client and closes the socket.
  void Shutdown();
  RoomServiceStats Stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class RoomServerThread {
 public:
  // Log lines written on the server thread reach `log`'s subscribers at its next DeliverQueued
  // (the frame loop's message step does that).
  RoomServerThread(Log& log, RoomServerConfig config);
  ~RoomServerThread();
  RoomServerThread(const RoomServerThread&) = delete;
  RoomServerThread& operator=(const RoomServerThread&) = delete;

  // Binds on the calling thread (so a taken port is known at once), then serves on a new thread.
  bool Start(std::string& error);
  void Stop();
  bool Running() const { return thread_.joinable(); }
  std::uint16_t Port() const { return port_; }
  // As of the server's last step.
  RoomServiceStats Stats() const;

 private:
  Log& log_;
  RoomServerConfig config_;
  std::unique_ptr<EnetRoomServer> server_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::uint16_t port_ = 0;
  mutable std::mutex statsMutex_;
  RoomServiceStats stats_;
};

}  // namespace sh

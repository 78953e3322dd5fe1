#pragma once
// One HTTP(S) GET whose response body goes straight into a file, on a worker thread. The body is
// written under a temporary name next to the destination and renamed onto it only when the whole
// body arrived, so the destination is either absent or complete. TLS peers are always verified.
//
// Progress and completion reach the frame thread through Poll() (the content store polls its
// downloads every frame); nothing is called back on the worker thread.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/core/event.h"

namespace sh {

struct DownloadLimits {
  std::uint64_t maxBytes = std::uint64_t{1} << 31;
  long connectTimeoutSeconds = 30;
  // A transfer that moves no byte for this long is given up.
  long stallTimeoutSeconds = 60;
};

enum class DownloadState { Running, Succeeded, Failed, Cancelled };

class HttpDownload {
 public:
  // Temporary files of unfinished downloads carry this in their name (so they can be cleaned up).
  static constexpr std::string_view kPartialMarker = ".partial-";

  HttpDownload(std::string url, std::filesystem::path destination, DownloadLimits limits = {});
  // Cancels a transfer still running and waits for the worker; its temporary file is removed.
  ~HttpDownload();
  HttpDownload(const HttpDownload&) = delete;
  HttpDownload& operator=(const HttpDownload&) = delete;

  // Frame thread: takes over the worker's latest progress and outcome and raises the events.
  void Poll();

  // As of the last Poll.
  float Progress() const { return progress_; }
  DownloadState State() const { return state_; }
  bool IsDone() const { return state_ != DownloadState::Running; }
  const std::string& Error() const { return error_; }

  const std::string& Url() const { return url_; }
  const std::filesystem::path& Destination() const { return destination_; }

  // Asks the worker to stop; the state becomes Cancelled at a later Poll.
  void Cancel();

  // Blocks until the worker has news that Poll has not taken yet, or `timeout` passes. For tools and
  // tests that have no frame loop; the game polls instead.
  bool WaitForNews(std::chrono::milliseconds timeout);

  Event<float> progressed;        // the new progress, 0..1
  Event<DownloadState> finished;  // once, with the final state

  // What the worker and the frame thread share; defined next to the worker.
  struct Shared;

 private:
  std::string url_;
  std::filesystem::path destination_;
  std::unique_ptr<Shared> shared_;
  std::thread worker_;
  float progress_ = 0.0f;
  DownloadState state_ = DownloadState::Running;
  std::string error_;
  std::uint64_t seenGeneration_ = 0;
};

// The address with any user name, password, query and fragment removed: safe to put in a log.
std::string AddressForLog(std::string_view url);

// The protocols a transfer from `url` may be redirected to: a secure address stays secure ("https"),
// so a redirect cannot quietly strip TLS from content the game then trusts.
std::string_view RedirectProtocolsFor(std::string_view url);

// The last path segment of the address, decoded; nothing when it is empty or could name anything but
// a plain file in one folder ("..", hidden names, separators, control characters).
std::optional<std::string> FileNameOfAddress(std::string_view url);

}  // namespace sh

/*
 * Downloads one address to a file on a worker thread and reports to the thread that calls Poll.
 * The constructor starts the worker, which runs RunTransfer and writes progress and outcome into
 * Shared; Poll copies them out and raises the events. The body goes to a temporary file beside the
 * destination, which is renamed only once it is complete and flushed. Cancelling travels the other
 * way, through an atomic flag that a curl callback reads.
 */
#include "platform/assets/http_download.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>

#include <curl/curl.h>

namespace sh {

// Owned by the HttpDownload but used by both threads; the destructor joins the worker before this
// goes away. The cancel flag sits outside the mutex, so setting it never waits for the worker.
struct HttpDownload::Shared {
  std::mutex mutex;
  std::condition_variable news;
  std::atomic<bool> cancel{false};
  // Guarded by `mutex`; `generation` counts changes so the frame thread knows what it has seen.
  float progress = 0.0f;
  DownloadState state = DownloadState::Running;
  std::string error;
  std::uint64_t generation = 0;

  void SetProgress(float value) {
    std::lock_guard lock(mutex);
    if (value <= progress) return;
    progress = value;
    ++generation;
    news.notify_all();
  }

  void Finish(DownloadState final, std::string why) {
    std::lock_guard lock(mutex);
    if (final == DownloadState::Succeeded) progress = 1.0f;
    state = final;
    error = std::move(why);
    ++generation;
    news.notify_all();
  }
};

namespace {

struct CurlEasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct CurlUrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// What the curl callbacks see of one transfer.
struct Transfer {
  HttpDownload::Shared* shared = nullptr;
  int fd = -1;
  std::uint64_t written = 0;
  std::uint64_t maxBytes = 0;
  bool tooLarge = false;
  bool writeFailed = false;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::size_t total = size * count;
  // Checked before writing: with 900 of 1000 bytes stored, a block of 200 is refused whole.
  // Returning 0 makes curl stop with a write error, and the flag tells RunTransfer the real cause.
  if (t.written + total > t.maxBytes) {
    t.tooLarge = true;
    return 0;
  }
  std::size_t done = 0;
  while (done < total) {
    ssize_t n = ::write(t.fd, data + done, total - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      t.writeFailed = true;
      return 0;
    }
    done += static_cast<std::size_t>(n);
  }
  t.written += total;
  return total;
}

int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto& t = *static_cast<Transfer*>(user);
  // A non-zero result makes curl end with CURLE_ABORTED_BY_CALLBACK, which RunTransfer reports as
  // Cancelled.
  if (t.shared->cancel.load()) return 1;
  if (total > 0) {
    t.shared->SetProgress(std::clamp(static_cast<float>(now) / static_cast<float>(total), 0.0f, 1.0f));
  }
  return 0;
}

// Flushes the file and the folder entry, so a finished download survives a crash right after.
bool SyncToDisk(int fd) {
  return ::fsync(fd) == 0;
}

// A rename changes the folder, so syncing the file alone would not make its new name durable.
void SyncFolder(const std::filesystem::path& folder) {
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%20" gives 2 * 16 + 0 = 32, a space. A '%' without two hex digits after it fails the whole
// text.
std::optional<std::string> PercentDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

std::unique_ptr<CURLU, CurlUrlDeleter> ParseUrl(std::string_view url) {
  std::unique_ptr<CURLU, CurlUrlDeleter> handle(curl_url());
  if (!handle) return nullptr;
  if (curl_url_set(handle.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK) return nullptr;
  return handle;
}

std::string CurlFailure(CURLcode rc, const char* detail) {
  std::string text = curl_easy_strerror(rc);
  if (detail && *detail) text += std::string(" (") + detail + ")";
  return text;
}

void RunTransfer(HttpDownload::Shared& shared, const std::string& url,
                 const std::filesystem::path& destination, const DownloadLimits& limits) {
  const std::string where = AddressForLog(url);
  // Same folder as the destination, so the rename stays on one file system. mkstemp replaces the
  // six X in place; the marker lets the catalogue and the store recognise leftovers.
  std::string pattern = destination.string() + std::string(HttpDownload::kPartialMarker) + "XXXXXX";
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    shared.Finish(DownloadState::Failed, "cannot create a file next to " + destination.string() + ": " +
                                             std::error_code(errno, std::generic_category()).message());
    return;
  }
  const std::filesystem::path temporary = pattern;
  Transfer t;
  t.shared = &shared;
  t.fd = fd;
  t.maxBytes = limits.maxBytes;

  std::unique_ptr<CURL, CurlEasyDeleter> curl(curl_easy_init());
  char detail[CURL_ERROR_SIZE] = {};
  CURLcode rc = CURLE_FAILED_INIT;
  if (curl) {
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, std::string(RedirectProtocolsFor(url)).c_str());
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    // Transfers run on worker threads, where curl's signal-based timeouts must not be used.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, limits.stallTimeoutSeconds);
    // Stops early when the server announces a larger size; OnBody counts the bytes when it
    // announces none.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(c, CURLOPT_USERAGENT, "ShadowHill");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    // Without this curl would not call OnProgress, and Cancel could not stop a running transfer.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    rc = shared.cancel.load() ? CURLE_ABORTED_BY_CALLBACK : curl_easy_perform(c);
  }

  std::string failure;
  DownloadState outcome = DownloadState::Failed;
  long status = 0;
  if (curl) curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  // The order matters: OnBody's refusals also arrive as a curl error, so its flags are tested
  // before the general rc branch. The flush is tried last, on a complete body, and must come
  // before the rename.
  if (rc == CURLE_ABORTED_BY_CALLBACK) {
    outcome = DownloadState::Cancelled;
    failure = "download of " + where + " was cancelled";
  } else if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
    failure = "download of " + where + " is larger than " + std::to_string(limits.maxBytes) + " bytes";
  } else if (t.writeFailed) {
    failure = "download of " + where + " could not be written to " + temporary.string();
  } else if (rc != CURLE_OK) {
    failure = "download of " + where + " failed: " + CurlFailure(rc, detail);
  } else if (status < 200 || status > 299) {
    failure = "download of " + where + " answered with status " + std::to_string(status);
  } else if (!SyncToDisk(fd)) {
    failure = "download of " + where + " could not be flushed to disk";
  } else {
    outcome = DownloadState::Succeeded;
  }
  ::close(fd);

  std::error_code ec;
  if (outcome == DownloadState::Succeeded) {
    // Replaces an older local copy in one step, so a reader opening the path gets the old file or
    // the new one, whole.
    std::filesystem::rename(temporary, destination, ec);
    if (ec) {
      outcome = DownloadState::Failed;
      failure =
          "download of " + where + " could not be moved to " + destination.string() + ": " + ec.message();
    } else {
      SyncFolder(destination.parent_path());
    }
  }
  if (outcome != DownloadState::Succeeded) std::filesystem::remove(temporary, ec);
  // Reported last, so whoever sees Succeeded finds the file already under its final name.
  shared.Finish(outcome, std::move(failure));
}

}  // namespace

HttpDownload::HttpDownload(std::string url, std::filesystem::path destination, DownloadLimits limits)
    : url_(std::move(url)), destination_(std::move(destination)), shared_(std::make_unique<Shared>()) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  // The worker gets its own copies of the strings and a pointer to Shared, not to this object.
  worker_ = std::thread([shared = shared_.get(), url = url_, destination = destination_, limits] {
    RunTransfer(*shared, url, destination, limits);
  });
}

HttpDownload::~HttpDownload() {
  shared_->cancel = true;
  // Blocks until the worker has noticed the flag or ended; only then may shared_ be freed and curl
  // be cleaned up.
  if (worker_.joinable()) worker_.join();
  curl_global_cleanup();
}

void HttpDownload::Cancel() {
  shared_->cancel = true;
}

void HttpDownload::Poll() {
  float progress;
  DownloadState state;
  {
    std::lock_guard lock(shared_->mutex);
    // Changes between two polls merge: 0.2 and then 0.5 raise one progressed event with 0.5.
    if (shared_->generation == seenGeneration_) return;
    seenGeneration_ = shared_->generation;
    progress = shared_->progress;
    state = shared_->state;
    if (state != DownloadState::Running) error_ = shared_->error;
  }
  const bool advanced = progress > progress_;
  const bool ended = state_ == DownloadState::Running && state != DownloadState::Running;
  progress_ = progress;
  state_ = state;
  // Raised outside the lock, so listeners do not hold up the worker and may call Poll or
  // WaitForNews without locking the mutex twice.
  if (advanced) progressed.Raise(progress_);
  if (ended) finished.Raise(state_);
}

bool HttpDownload::WaitForNews(std::chrono::milliseconds timeout) {
  std::unique_lock lock(shared_->mutex);
  // Marks nothing as seen, so it keeps returning true until Poll runs. Once the final change has
  // been polled, it waits out the timeout and returns false.
  return shared_->news.wait_for(lock, timeout, [&] { return shared_->generation != seenGeneration_; });
}

std::string AddressForLog(std::string_view url) {
  auto handle = ParseUrl(url);
  if (!handle) return "(an address that does not parse)";
  for (CURLUPart part :
       {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_OPTIONS, CURLUPART_QUERY, CURLUPART_FRAGMENT}) {
    // Setting a part to null removes it, so logins, queries and fragments stay out of log texts.
    curl_url_set(handle.get(), part, nullptr, 0);
  }
  char* text = nullptr;
  if (curl_url_get(handle.get(), CURLUPART_URL, &text, 0) != CURLUE_OK || !text)
    return "(an address that does not parse)";
  std::string out = text;
  curl_free(text);
  return out;
}

// An https address may not be redirected to plain http; an address that does not parse gets the
// narrower list.
std::string_view RedirectProtocolsFor(std::string_view url) {
  auto handle = ParseUrl(url);
  char* scheme = nullptr;
  if (!handle || curl_url_get(handle.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return "https";
  const bool plain = std::string_view(scheme) == "http";
  curl_free(scheme);
  return plain ? "http,https" : "https";
}

std::optional<std::string> FileNameOfAddress(std::string_view url) {
  auto handle = ParseUrl(url);
  if (!handle) return std::nullopt;
  char* raw = nullptr;
  if (curl_url_get(handle.get(), CURLUPART_PATH, &raw, 0) != CURLUE_OK || !raw) return std::nullopt;
  std::string path = raw;
  curl_free(raw);
  // Split before decoding, so "a%2Fb" is one segment that decodes to "a/b" and is refused below.
  // Without a slash, rfind + 1 wraps to 0 and takes the whole path.
  std::optional<std::string> name = PercentDecode(std::string_view(path).substr(path.rfind('/') + 1));
  if (!name || name->empty() || name->size() > 200 || name->front() == '.') return std::nullopt;
  // A file named like this would be skipped by the catalogue and deleted when the next store
  // starts.
  if (name->find(HttpDownload::kPartialMarker) != std::string::npos) return std::nullopt;
  for (unsigned char c : *name) {
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':') return std::nullopt;
  }
  return name;
}

}  // namespace sh

/*
 * Owns the download folder, starts downloads into it and catalogues the bundles found there.
 * Download hands the caller the owning pointer and keeps a weak one, through which DeliverMessages
 * polls the transfer. A finished download does not touch the catalogue: its entries appear after
 * the next UpdateCatalogues call.
 */
#include "platform/assets/content_store.h"

#include <algorithm>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace sh {

ContentStore::ContentStore(const std::filesystem::path& dataFolder, Log& log, DownloadLimits limits)
    : folder_(dataFolder / kFolderName), log_(log), limits_(limits) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) log_.Error("Content: cannot create {0}: {1}", folder_.string(), ec.message());
  // A download cut off by the process ending leaves its temporary file; it is never resumed.
  for (auto it = std::filesystem::directory_iterator(folder_, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (it->path().filename().string().find(HttpDownload::kPartialMarker) == std::string::npos) continue;
    std::error_code removeEc;
    std::filesystem::remove(it->path(), removeEc);
  }
}

namespace {
// Where a runtime keeps a pointer to its content store.
struct ContentStoreSlot {
  ContentStore* store = nullptr;
};
}  // namespace

ContentStore::ContentStore(Runtime& runtime, const std::filesystem::path& dataFolder, DownloadLimits limits)
    : ContentStore(dataFolder, runtime.Log(), limits) {
  runtime_ = &runtime;
  runtime.Global<ContentStoreSlot>().store = this;
  // The delegated constructor has finished by now, so the object is whole when the runtime gets a
  // reference to it.
  runtime.AddSystem(*this);
}

ContentStore::~ContentStore() {
  // Null for a store made without a runtime. Otherwise the runtime is called below, so it has to
  // outlive the store.
  if (!runtime_) return;
  runtime_->RemoveSystem(*this);
  ContentStoreSlot& slot = runtime_->Global<ContentStoreSlot>();
  // A later store for the same runtime may have taken the slot; its pointer must stay.
  if (slot.store == this) slot.store = nullptr;
}

ContentStore* ContentStore::Of(Runtime& runtime) {
  return runtime.HasGlobal<ContentStoreSlot>() ? runtime.Global<ContentStoreSlot>().store : nullptr;
}

// Only the last path segment counts, so two addresses ending in the same file name share one local
// copy.
std::optional<std::filesystem::path> ContentStore::LocalCopyPath(std::string_view address) const {
  std::optional<std::string> name = FileNameOfAddress(address);
  if (!name) return std::nullopt;
  return folder_ / *name;
}

bool ContentStore::HasLocalCopy(std::string_view address) const {
  std::optional<std::filesystem::path> path = LocalCopyPath(address);
  std::error_code ec;
  return path && std::filesystem::is_regular_file(*path, ec);
}

std::shared_ptr<HttpDownload> ContentStore::Download(std::string_view address) {
  std::optional<std::filesystem::path> path = LocalCopyPath(address);
  if (!path) {
    log_.Error("Content: {0} does not end in a file name that can be stored; not downloaded.",
               AddressForLog(address));
    return nullptr;
  }
  auto download = std::make_shared<HttpDownload>(std::string(address), *path, limits_);
  downloads_.push_back(download);
  return download;
}

void ContentStore::UpdateCatalogues() {
  catalogue_.Rebuild(folder_, log_);
}

void ContentStore::DeliverMessages() {
  // Polling may run listeners that drop downloads, so walk a locked copy.
  std::vector<std::shared_ptr<HttpDownload>> live;
  for (const auto& weak : downloads_) {
    if (auto d = weak.lock()) live.push_back(std::move(d));
  }
  for (const auto& d : live) {
    // Taken before Poll so that the end is logged once, in the call that brings it; a cancelled
    // download is logged too.
    const bool wasDone = d->IsDone();
    d->Poll();
    if (d->IsDone() && !wasDone && d->State() != DownloadState::Succeeded)
      log_.Warning("Content: {0}", d->Error());
  }
  // The vector live still owns the polled downloads here, so a running one that a listener dropped
  // expires when this function returns, and its entry goes on the next call.
  std::erase_if(downloads_, [](const std::weak_ptr<HttpDownload>& w) {
    auto d = w.lock();
    return !d || d->IsDone();
  });
}

}  // namespace sh

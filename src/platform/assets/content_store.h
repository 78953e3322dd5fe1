#pragma once
// Downloaded content on this device: the "Content" folder of the persistent data folder, the bundles
// in it, their catalogue, and the downloads that fill it. Lives in the Runtime and runs on the frame
// thread; as a frame system it polls its downloads at the message step, so their progress and
// completion events arrive there.

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/assets/content_catalogue.h"
#include "platform/assets/http_download.h"
#include "platform/core/frame_system.h"

namespace sh {

class Log;
class Runtime;

class ContentStore : public FrameSystem {
 public:
  static constexpr std::string_view kFolderName = "Content";

  // Creates <dataFolder>/Content when missing and removes what unfinished downloads left behind.
  // The catalogue starts empty until UpdateCatalogues.
  ContentStore(const std::filesystem::path& dataFolder, Log& log, DownloadLimits limits = {});
  // The same, logging to the runtime, stepped by its frame loop and found with Of(runtime).
  ContentStore(Runtime& runtime, const std::filesystem::path& dataFolder, DownloadLimits limits = {});
  ~ContentStore() override;
  ContentStore(const ContentStore&) = delete;
  ContentStore& operator=(const ContentStore&) = delete;

  // The store made for `runtime`, or null.
  static ContentStore* Of(Runtime& runtime);

  const std::filesystem::path& Folder() const { return folder_; }

  // Content/<last path segment of the address>; nothing when that segment is not a plain file name.
  std::optional<std::filesystem::path> LocalCopyPath(std::string_view address) const;
  bool HasLocalCopy(std::string_view address) const;

  // Starts downloading the address into its local copy. Null, with an error in the log, when the
  // address names no file that may be stored here. Dropping the returned download cancels it.
  std::shared_ptr<HttpDownload> Download(std::string_view address);

  // Re-reads every bundle in the folder.
  void UpdateCatalogues();
  const ContentCatalogue& Catalogue() const { return catalogue_; }

  void DeliverMessages() override;

 private:
  std::filesystem::path folder_;
  Log& log_;
  Runtime* runtime_ = nullptr;
  DownloadLimits limits_;
  ContentCatalogue catalogue_;
  std::vector<std::weak_ptr<HttpDownload>> downloads_;
};

}  // namespace sh

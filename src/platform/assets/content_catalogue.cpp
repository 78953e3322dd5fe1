/*
 * Keeps a sorted map from extension-free addresses to the bundle file and entry that provide them.
 * Rebuild fills it from a folder's bundles, and lookups then use only that map. No entry bytes are
 * held in memory: Read goes back to the bundle file and opens it again. Locations returned by Find
 * point into the map, so the next Rebuild invalidates them.
 */
#include "platform/assets/content_catalogue.h"

#include <algorithm>
#include <system_error>

#include "platform/assets/content_bundle.h"
#include "platform/assets/http_download.h"
#include "platform/core/log.h"

namespace sh {

// A dot counts only inside the last part: in "Maps.v2/Town" the slash is at 7 and the dot at 4, so
// the whole name stays.
std::string AddressOfEntry(std::string_view entryName) {
  const std::size_t slash = entryName.rfind('/');
  const std::size_t dot = entryName.rfind('.');
  const bool hasExtension =
      dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash + 1);
  return std::string(hasExtension ? entryName.substr(0, dot) : entryName);
}

namespace {

std::vector<std::filesystem::path> BundleFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Unfinished downloads are not content.
    if (!it->is_regular_file() || name.find(HttpDownload::kPartialMarker) != std::string::npos) continue;
    files.push_back(it->path());
  }
  // Rebuild lets the first bundle win, so this order decides which one provides a contested
  // address.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

void ContentCatalogue::Rebuild(const std::filesystem::path& folder, Log& log) {
  entries_.clear();
  bundles_.clear();
  for (const std::filesystem::path& file : BundleFiles(folder)) {
    std::string error;
    std::optional<BundleReader> reader = BundleReader::Open(file, &error);
    if (!reader) {
      log.Error("Content: {0}; none of it is used.", error);
      continue;
    }
    bundles_.push_back(file);
    for (const BundleReader::Entry& entry : reader->Entries()) {
      std::string address = AddressOfEntry(entry.name);
      // try_emplace leaves an existing entry alone and returns it, which gives the warning its
      // earlier provider. Two entries of one bundle can clash too, such as "A.json" and "A.png".
      auto [it, added] = entries_.try_emplace(address, Location{file, entry.name});
      if (!added) {
        log.Warning("Content: \"{0}\" in {1} is already provided by {2}; the first one is used.", entry.name,
                    file.filename().string(), it->second.bundle.filename().string());
      }
    }
  }
}

bool ContentCatalogue::Contains(std::string_view address) const {
  return Find(address) != nullptr;
}

const ContentCatalogue::Location* ContentCatalogue::Find(std::string_view address) const {
  auto it = entries_.find(address);
  return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::string> ContentCatalogue::Addresses() const {
  std::vector<std::string> out;
  for (const auto& [address, location] : entries_) out.push_back(address);
  return out;
}

std::vector<std::string> ContentCatalogue::AddressesIn(std::string_view folder) const {
  std::string prefix(folder);
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  std::vector<std::string> out;
  // Addresses sharing a prefix are neighbours in the map, so the walk stops at the first that
  // differs. "Scenes" becomes "Scenes/", which keeps "ScenesOld/A" out; an empty folder name lists
  // the top level.
  for (auto it = entries_.lower_bound(prefix); it != entries_.end() && it->first.starts_with(prefix); ++it) {
    if (it->first.find('/', prefix.size()) == std::string::npos) out.push_back(it->first);
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> ContentCatalogue::Read(std::string_view address,
                                                                std::string* error) const {
  const Location* location = Find(address);
  if (!location) {
    if (error) *error = "no downloaded content holds \"" + std::string(address) + "\"";
    return std::nullopt;
  }
  // Runs the full table check again, because the file may have been replaced or removed since
  // Rebuild.
  std::optional<BundleReader> reader = BundleReader::Open(location->bundle, error);
  if (!reader) return std::nullopt;
  const BundleReader::Entry* entry = reader->Find(location->entryName);
  if (!entry) {
    if (error)
      *error = "bundle " + location->bundle.string() + " no longer holds \"" + location->entryName + "\"";
    return std::nullopt;
  }
  return reader->Read(*entry, error);
}

}  // namespace sh

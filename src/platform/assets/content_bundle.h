#pragma once
// Content bundles: one file holding many named scene and asset files (layout in
// docs/content-bundles.md). Reading checks every name and size before anything is used, so a bundle
// is either wholly usable or refused.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sh {

// An entry name is a relative path of '/'-separated parts; no part is empty, "." or "..", and no
// character is a control character, '\\' or ':'. Such a name can never point outside the folder
// the bundle is read into.
bool IsSafeEntryName(std::string_view name);

struct BundleEntry {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// The bundle file's bytes for `entries`, in the given order. Fails (nothing, and `error`) on an
// unsafe or repeated name, or when there are more entries than the layout can hold.
std::optional<std::vector<std::uint8_t>> EncodeBundle(std::span<const BundleEntry> entries,
                                                      std::string* error);

// Every file under `folder`, named by its path relative to it, in name order.
std::optional<std::vector<BundleEntry>> CollectBundleEntries(const std::filesystem::path& folder,
                                                             std::string* error);

class BundleReader {
 public:
  struct Entry {
    std::string name;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
  };

  // Reads and checks the table of contents. Nothing (and `error`) when the file is missing, is not
  // a bundle, is cut short or has trailing bytes, or names an entry unsafely or twice.
  static std::optional<BundleReader> Open(const std::filesystem::path& file, std::string* error);

  const std::filesystem::path& File() const { return file_; }
  const std::vector<Entry>& Entries() const { return entries_; }
  const Entry* Find(std::string_view name) const;

  // The entry's bytes, checked against its stored checksum.
  std::optional<std::vector<std::uint8_t>> Read(const Entry& entry, std::string* error) const;

 private:
  std::filesystem::path file_;
  std::vector<Entry> entries_;
};

}  // namespace sh

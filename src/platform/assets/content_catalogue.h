#pragma once
// What the downloaded bundles hold, by address: an entry "Scenes/Haunted.json" is found as
// "Scenes/Haunted", the same way packaged assets are named.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sh {

class Log;

// The address of an entry name: the name without the extension of its last part.
std::string AddressOfEntry(std::string_view entryName);

class ContentCatalogue {
 public:
  struct Location {
    std::filesystem::path bundle;
    std::string entryName;  // with its extension, which tells the loaders what the bytes are
  };

  // Rebuilds from every bundle file in `folder`, in file name order; when two bundles hold the same
  // address the first one keeps it. A file that is not a well-formed bundle is logged and left out whole.
  void Rebuild(const std::filesystem::path& folder, Log& log);

  bool Contains(std::string_view address) const;
  const Location* Find(std::string_view address) const;
  // Every address, in order; or those directly inside `folder` ("Scenes" or "Scenes/").
  std::vector<std::string> Addresses() const;
  std::vector<std::string> AddressesIn(std::string_view folder) const;
  const std::vector<std::filesystem::path>& Bundles() const { return bundles_; }

  // The bytes of the entry at `address`, checked against the bundle's checksum.
  std::optional<std::vector<std::uint8_t>> Read(std::string_view address, std::string* error) const;

 private:
  std::map<std::string, Location, std::less<>> entries_;
  std::vector<std::filesystem::path> bundles_;
};

}  // namespace sh

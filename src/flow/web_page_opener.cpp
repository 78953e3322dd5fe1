/*
 * Checks an address against a whitelist of characters and schemes, then hands it to a launcher
 * kept in the runtime, by default one that spawns xdg-open. Open makes the check before it reads
 * the launcher, so a launcher set through SetLauncher receives only accepted addresses from it.
 * True means that the launcher reported a start, not that a page appeared; both outcomes and a
 * refusal are logged.
 */
#include "flow/web_page_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "platform/core/runtime.h"

extern char** environ;

namespace {

constexpr std::size_t kMostAddressBytes = 2048;
constexpr std::string_view kUrlPunctuation = "-._~:/?#[]@!$&'()*+,;=%";

struct OpenerSlot {
  WebPageOpener::Launcher launcher = &WebPageOpener::LaunchDesktopOpener;
};

bool IsUrlCharacter(char c) {
  // isalnum is undefined for negative values, so a char that may be signed goes through unsigned
  // char first.
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || kUrlPunctuation.find(c) != std::string_view::npos;
}

// The part after "scheme://", or nothing when the scheme is not http or https.
std::optional<std::string_view> AfterWebScheme(std::string_view address) {
  for (std::string_view scheme : {std::string_view("https://"), std::string_view("http://")}) {
    if (address.size() < scheme.size()) continue;
    const bool same = std::equal(scheme.begin(), scheme.end(), address.begin(), [](char a, char b) {
      return a == std::tolower(static_cast<unsigned char>(b));
    });
    if (same) return address.substr(scheme.size());
  }
  return std::nullopt;
}

}  // namespace

bool WebPageOpener::IsWebAddress(std::string_view address) {
  if (address.size() > kMostAddressBytes || !std::all_of(address.begin(), address.end(), IsUrlCharacter)) return false;
  const std::optional<std::string_view> rest = AfterWebScheme(address);
  if (!rest) return false;
  const std::string_view host = rest->substr(0, rest->find_first_of("/?#"));
  return !host.empty() && host.front() != '@' && host.front() != ':';
}

bool WebPageOpener::Open(sh::Runtime& runtime, std::string_view address) {
  if (!IsWebAddress(address)) {
    runtime.Log().Warning("WebPageOpener: \"{0}\" is not an http or https address; not opened", address);
    return false;
  }
  const Launcher& launcher = runtime.Global<OpenerSlot>().launcher;
  // Calling an empty std::function throws, so an unset launcher is tested for first and counts as
  // a failed launch.
  if (!launcher || !launcher(std::string(address))) {
    runtime.Log().Warning("WebPageOpener: could not open {0}", address);
    return false;
  }
  runtime.Log().Info("WebPageOpener: opened {0}", address);
  return true;
}

void WebPageOpener::SetLauncher(sh::Runtime& runtime, Launcher launcher) {
  runtime.Global<OpenerSlot>().launcher = std::move(launcher);
}

bool WebPageOpener::LaunchDesktopOpener(const std::string& address) {
  std::string program = "xdg-open";
  std::string argument = address;
  // The argument vector needs writable char pointers and a closing null, hence the two local
  // strings.
  std::vector<char*> argv{program.data(), argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  // The opener returns once the browser has the page; nobody waits on the frame thread for that.
  std::thread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

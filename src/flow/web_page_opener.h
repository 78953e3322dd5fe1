#pragma once
// Opens an external web page (the store page, the privacy policy) in the desktop's browser through
// its opener, xdg-open, started directly with an argument vector: no shell ever reads the address.
// Only http and https addresses made of URL characters are opened; anything else is refused.

#include <functional>
#include <string>
#include <string_view>

namespace sh {
class Runtime;
}

class WebPageOpener {
 public:
  // Starts the program that shows `address`; true when it could be started.
  using Launcher = std::function<bool(const std::string& address)>;

  // An http:// or https:// address with a host, in URL characters only, at most 2048 bytes.
  static bool IsWebAddress(std::string_view address);
  // Refuses (logged, false) what is no web address; otherwise hands it to the runtime's launcher.
  static bool Open(sh::Runtime& runtime, std::string_view address);
  // Replaces the runtime's launcher (tests record instead of starting a browser).
  static void SetLauncher(sh::Runtime& runtime, Launcher launcher);
  // xdg-open `address`, without a shell; the child is waited for off the frame thread.
  static bool LaunchDesktopOpener(const std::string& address);
};

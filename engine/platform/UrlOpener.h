#pragma once

#include <string>
#include <vector>

#include "engine/platform/PlatformEnvironment.h"

namespace engine {

class ProgramLauncher;

// Opens a web address (policy, terms, the store page) in the system's
// browser. Every accepted address is recorded, so a headless run or a test
// can see what the game asked for; with a launcher and launching on, it is
// also handed to xdg-open when that program exists.
class UrlOpener {
 public:
  struct Options {
    // Hand addresses to xdg-open. TARSEL_OPEN_URLS=0 turns it off.
    bool launchBrowser = false;
    // Refuse every address as a device without a browser would.
    // TARSEL_URL_OPEN_FAIL=1.
    bool fail = false;
    static Options fromEnvironment(const PlatformEnvironment& env = systemEnvironment());
  };

  UrlOpener();
  explicit UrlOpener(Options options, ProgramLauncher* launcher = nullptr)
      : options_(options), launcher_(launcher) {}

  // Only http and https addresses without spaces or control characters are
  // accepted; anything else is refused with a warning and not recorded.
  bool open(const std::string& url);
  const std::vector<std::string>& opened() const { return opened_; }

  static bool isOpenable(const std::string& url);

 private:
  Options options_;
  ProgramLauncher* launcher_;
  std::vector<std::string> opened_;
};

}  // namespace engine

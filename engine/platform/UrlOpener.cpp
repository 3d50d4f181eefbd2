/*
 * Filters web addresses and hands accepted ones to xdg-open. open() checks the form first, then
 * the simulated failure, and records the address before it tries a launch.
 */
#include "engine/platform/UrlOpener.h"

#include "engine/core/Log.h"
#include "engine/platform/ProgramLauncher.h"

namespace engine {

UrlOpener::Options UrlOpener::Options::fromEnvironment(const PlatformEnvironment& env) {
  Options options;
  options.launchBrowser = environmentFlag(env, "TARSEL_OPEN_URLS", true);
  options.fail = environmentFlag(env, "TARSEL_URL_OPEN_FAIL", false);
  return options;
}

UrlOpener::UrlOpener() : UrlOpener(Options{}) {}

bool UrlOpener::isOpenable(const std::string& url) {
  const bool http = url.rfind("http://", 0) == 0 && url.size() > 7;
  const bool https = url.rfind("https://", 0) == 0 && url.size() > 8;
  if (!http && !https) return false;
  for (unsigned char c : url) {
    if (c <= ' ' || c == 0x7f) return false;
  }
  return true;
}

bool UrlOpener::open(const std::string& url) {
  if (!isOpenable(url)) {
    Log::warning("not opening \"" + url + "\": only http and https addresses are opened");
    return false;
  }
  if (options_.fail) {
    Log::warning("no browser to open " + url);
    return false;
  }
  // Recorded before launching, so a failed launch is only logged and the result is still true.
  opened_.push_back(url);
  if (options_.launchBrowser && launcher_ && launcher_->available("xdg-open")) {
    std::string error;
    if (!launcher_->launch({"xdg-open", url}, &error)) Log::warning(error);
  }
  return true;
}

}  // namespace engine

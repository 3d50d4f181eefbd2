/*
 * Wraps getenv as a callable and turns raw variable text into switches or optional strings. Both
 * readers treat an empty std::function as an environment with nothing set, and copy the text into
 * a string of their own before changing or returning it.
 */
#include "engine/platform/PlatformEnvironment.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

PlatformEnvironment systemEnvironment() {
  return [](const char* name) -> const char* { return std::getenv(name); };
}

bool environmentFlag(const PlatformEnvironment& env, const char* name, bool fallback) {
  const char* raw = env ? env(name) : nullptr;
  if (!raw) return fallback;
  std::string value(raw);
  // The lambda takes unsigned char because passing tolower a negative char is undefined behaviour.
  std::transform(value.begin(), value.end(), value.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (value == "1" || value == "true" || value == "yes" || value == "on") return true;
  if (value.empty() || value == "0" || value == "false" || value == "no" || value == "off") {
    return false;
  }
  Log::warning(std::string(name) + "=\"" + raw + "\" is not a switch (expected 1 or 0); ignored");
  return fallback;
}

std::optional<std::string> environmentText(const PlatformEnvironment& env, const char* name) {
  const char* raw = env ? env(name) : nullptr;
  if (!raw || !*raw) return std::nullopt;
  return std::string(raw);
}

}  // namespace engine

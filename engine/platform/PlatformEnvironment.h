#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {

// How the stand-ins read their settings from the process environment, so
// tests can hand in a table instead. Returns the value or null when unset.
using PlatformEnvironment = std::function<const char*(const char* name)>;

// The real environment (getenv).
PlatformEnvironment systemEnvironment();

// "1", "true", "yes", "on" are true; "0", "false", "no", "off" and the empty
// text are false (case-insensitive); unset or anything else keeps
// `fallback`, with a warning naming the variable for a value it cannot read.
bool environmentFlag(const PlatformEnvironment& env, const char* name, bool fallback);
// The value, or none when unset or empty.
std::optional<std::string> environmentText(const PlatformEnvironment& env, const char* name);

}  // namespace engine

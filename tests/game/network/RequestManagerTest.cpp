#include "game/Scripts/Network/RequestManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tarsel {
namespace {

// The service address is one setting: scheme, host and an optional port.
// Anything that would change where the request goes beyond that (a path, a
// query, user info, another scheme, spaces) is refused and the default kept.
TEST(RequestManager, TheServiceAddressIsASchemeAHostAndAPortOnly) {
  struct Case {
    const char* setting;
    std::optional<std::string> origin;
  } cases[] = {
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
      {"https://init.example.com/", "https://init.example.com"},
      {"https://[::1]:8443", "https://[::1]:8443"},
      {"http://127.0.0.1:8080/other/path", std::nullopt},
      {"http://host?x=1", std::nullopt},
      {"http://host#frag", std::nullopt},
      {"http://user@evil.example", std::nullopt},
      {"http://", std::nullopt},
      {"ftp://host", std::nullopt},
      {"file:///etc/passwd", std::nullopt},
      {"127.0.0.1:8080", std::nullopt},
      {"http://host name", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    EXPECT_EQ(RequestManager::NormaliseOrigin(c.setting), c.origin);
    auto env = [&c](const char* name) -> const char* {
      return std::string(name) == "TARSEL_INIT_URL" ? c.setting : nullptr;
    };
    EXPECT_EQ(RequestManager::OriginFromEnvironment(env),
              c.origin.value_or(std::string(RequestManager::DEFAULT_SERVICE_ORIGIN)));
  }
  RequestManager& manager = RequestManager::GetInstance();
  const std::string before = manager.INIT_URL;
  EXPECT_FALSE(manager.SetServiceOrigin("http://x/y"));
  EXPECT_EQ(manager.INIT_URL, before);
  ASSERT_TRUE(manager.SetServiceOrigin("http://127.0.0.1:9"));
  EXPECT_EQ(manager.INIT_URL, "http://127.0.0.1:9/_ah/api/init/v1/init");
  manager.SetServiceOrigin(RequestManager::DEFAULT_SERVICE_ORIGIN);
}

}  // namespace
}  // namespace tarsel

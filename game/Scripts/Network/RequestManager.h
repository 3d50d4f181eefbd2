#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/PlatformEnvironment.h"
#include "game/Scripts/Network/InitRequest.h"
#include "game/Scripts/Network/InitResponse.h"
#include "game/Scripts/Network/NetworkDelegates.h"

namespace tarsel {

// Where the game's requests go. The service's scheme, host and port are one
// setting, TARSEL_INIT_URL (for instance "http://127.0.0.1:8080"); the path
// is fixed.
class RequestManager {
 public:
  static constexpr std::string_view INIT_PATH = "/_ah/api/init/v1/init";
  // A host that resolves nowhere until the studio's service has one.
  static constexpr std::string_view DEFAULT_SERVICE_ORIGIN = "https://init.tarsel.invalid";

  // The one instance, made on first use from TARSEL_INIT_URL.
  static RequestManager& GetInstance();

  // The service address, "http[s]://host[:port]" (a trailing "/" is
  // dropped), or none when `origin` is anything else (a path, a query,
  // spaces, another scheme).
  static std::optional<std::string> NormaliseOrigin(std::string_view origin);
  // TARSEL_INIT_URL when it is a valid address; the default otherwise (with
  // a warning when it was set but unusable).
  static std::string OriginFromEnvironment(
      const engine::PlatformEnvironment& env = engine::systemEnvironment());

  // Points requests at another service; false (and nothing changes) when
  // the address is not valid.
  bool SetServiceOrigin(std::string_view origin);

  void SendInitRequest(const InitRequest& body,
                       NetworkDelegates::ResponseDelegate<InitResponse> responseDelegate,
                       NetworkDelegates::ErrorDelegate<InitResponse> errorDelegate);

  // The init endpoint: the service address followed by INIT_PATH.
  std::string INIT_URL;

 private:
  RequestManager();
};

}  // namespace tarsel

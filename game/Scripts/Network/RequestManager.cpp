#include "game/Scripts/Network/RequestManager.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "game/Scripts/Network/RequestSender.h"

namespace tarsel {

RequestManager& RequestManager::GetInstance() {
  // Never destroyed: answers may still be on their way at exit.
  static RequestManager* instance = new RequestManager();
  return *instance;
}

RequestManager::RequestManager() {
  INIT_URL = OriginFromEnvironment() + std::string(INIT_PATH);
}

std::optional<std::string> RequestManager::NormaliseOrigin(std::string_view origin) {
  std::string text(origin);
  if (!text.empty() && text.back() == '/') text.pop_back();
  size_t hostStart = 0;
  if (text.rfind("http://", 0) == 0) {
    hostStart = 7;
  } else if (text.rfind("https://", 0) == 0) {
    hostStart = 8;
  } else {
    return std::nullopt;
  }
  if (text.size() == hostStart) return std::nullopt;
  for (size_t i = hostStart; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c <= ' ' || c == 0x7f || c == '/' || c == '?' || c == '#' || c == '@' || c == '\\')
      return std::nullopt;
  }
  return text;
}

std::string RequestManager::OriginFromEnvironment(const engine::PlatformEnvironment& env) {
  if (auto set = engine::environmentText(env, "TARSEL_INIT_URL")) {
    if (auto origin = NormaliseOrigin(*set)) return *origin;
    engine::Log::warning("TARSEL_INIT_URL=\"" + *set +
                         "\" is not an http(s)://host[:port] address; using " +
                         std::string(DEFAULT_SERVICE_ORIGIN));
  }
  return std::string(DEFAULT_SERVICE_ORIGIN);
}

bool RequestManager::SetServiceOrigin(std::string_view origin) {
  auto normalised = NormaliseOrigin(origin);
  if (!normalised) return false;
  INIT_URL = *normalised + std::string(INIT_PATH);
  return true;
}

void RequestManager::SendInitRequest(
    const InitRequest& body, NetworkDelegates::ResponseDelegate<InitResponse> responseDelegate,
    NetworkDelegates::ErrorDelegate<InitResponse> errorDelegate) {
  // The platform's client, so the frame's pump delivers the answer.
  auto sender =
      std::make_shared<RequestSender<InitResponse>>(engine::PlatformServices::shared().http());
  sender->SendRequest(INIT_URL, body, std::move(responseDelegate), std::move(errorDelegate));
}

}  // namespace tarsel

#include "game/Scripts/Network/NetworkController.h"

#include <utility>

#include "game/Scripts/Network/InitRequest.h"
#include "game/Scripts/Network/RequestManager.h"

namespace tarsel {

NetworkController& NetworkController::GetInstance() {
  static NetworkController* instance = new NetworkController();
  return *instance;
}

NetworkController::NetworkController() : service(&RequestManager::GetInstance()) {}

void NetworkController::SendInitRequest(
    NetworkDelegates::ResponseDelegate<InitResponse> responseDelegate,
    NetworkDelegates::ErrorDelegate<InitResponse> errorDelegate) {
  service->SendInitRequest(InitRequest{}, std::move(responseDelegate), std::move(errorDelegate));
}

}  // namespace tarsel

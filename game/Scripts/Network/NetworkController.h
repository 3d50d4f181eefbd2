#pragma once

#include "game/Scripts/Network/InitResponse.h"
#include "game/Scripts/Network/NetworkDelegates.h"

namespace tarsel {

class RequestManager;

// The game's way to its web service: builds the requests and hands them to
// the request manager.
class NetworkController {
 public:
  // The one instance, made on first use and never destroyed.
  static NetworkController& GetInstance();

  // Sends {"packageName":...,"clientType":0,"versionCode":5} to the init
  // endpoint; one of the callbacks runs later, from the frame's pump.
  void SendInitRequest(NetworkDelegates::ResponseDelegate<InitResponse> responseDelegate,
                       NetworkDelegates::ErrorDelegate<InitResponse> errorDelegate);

  RequestManager* service = nullptr;

 private:
  NetworkController();
};

}  // namespace tarsel

#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/platform/HttpClient.h"
#include "game/Scripts/Network/NetworkDelegates.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/profile/ProfileJson.h"

namespace tarsel {

// One request: POSTs the JSON text of a record and turns the answer into a
// T. Made anew for every request (through std::make_shared: the running
// request keeps its sender alive until the answer is handled).
template <class T>
class RequestSender : public std::enable_shared_from_this<RequestSender<T>> {
 public:
  explicit RequestSender(engine::HttpClient& client) : client_(client) {}

  // The body goes as compact JSON in UTF-8, members in declaration order.
  // The callbacks run from the frame's pump, never from inside this call.
  template <class Body>
  void SendRequest(const std::string& url, const Body& body,
                   NetworkDelegates::ResponseDelegate<T> onResponse,
                   NetworkDelegates::ErrorDelegate<T> onError = nullptr) {
    responseDelegate = std::move(onResponse);
    errorDelegate = std::move(onError);
    client_.post(url, ProfileJson::toText(body), "application/json",
                 [self = this->shared_from_this()](const engine::HttpResponse& response) {
                   self->OnResponse(response);
                 });
  }

  // A 2xx answer whose body reads as a T goes to the success callback; no
  // connection, a timeout, another status or a body that is not a T (not
  // JSON, the wrong shape, a member of the wrong type or out of range) go to
  // the error callback.
  void OnResponse(const engine::HttpResponse& response) {
    if (response.succeeded()) {
      if (auto value = ProfileJson::fromText<T>(response.body)) {
        if (responseDelegate) responseDelegate(*value);
        return;
      }
      VantorUtils::LogWarning("request: the answer is not the expected JSON");
    } else if (response.failure == engine::HttpResponse::Failure::None) {
      VantorUtils::LogWarning("request: HTTP status " + std::to_string(response.status));
    } else {
      VantorUtils::LogWarning(std::string("request: ") +
                              engine::HttpResponse::failureName(response.failure) + ": " +
                              response.error);
    }
    if (errorDelegate) errorDelegate(std::nullopt);
  }

  NetworkDelegates::ResponseDelegate<T> responseDelegate;
  NetworkDelegates::ErrorDelegate<T> errorDelegate;

 private:
  engine::HttpClient& client_;
};

}  // namespace tarsel

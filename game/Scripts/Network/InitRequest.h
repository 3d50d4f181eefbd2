#pragma once

#include <cstdint>
#include <string>

#include "game/kit/XConst.h"

namespace tarsel {

// The body of the start-up request, sent as compact JSON with the members in
// this order: {"packageName":"com.norvik.puzzletarsel","clientType":0,"versionCode":5}.
class InitRequest {
 public:
  static constexpr int32_t CLIENT_TYPE_ANDROID = 0;
  static constexpr int32_t CLIENT_TYPE_IOS = 1;

  std::string packageName = std::string(XConst::PACKAGE_NAME);
  // Always Android: the service knows no desktop client.
  int32_t clientType = CLIENT_TYPE_ANDROID;
  int32_t versionCode = XConst::VERSION_CODE;

  template <class Self, class Fields>
  static void describe(Self& self, Fields& f) {
    f.field("packageName", self.packageName);
    f.field("clientType", self.clientType);
    f.field("versionCode", self.versionCode);
  }
};

}  // namespace tarsel

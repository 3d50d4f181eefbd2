#pragma once

namespace tarsel {

class NetworkHelper {
 public:
  // True when the device reports any internet reachability (mobile data or
  // a local network).
  static bool IsNetworkAvailable();
};

}  // namespace tarsel

#include "game/Scripts/Network/NetworkHelper.h"

#include "engine/platform/PlatformServices.h"

namespace tarsel {

bool NetworkHelper::IsNetworkAvailable() {
  return engine::PlatformServices::shared().reachability().reachable();
}

}  // namespace tarsel

/*
 * Detects a developer session from one exact environment value; an unset variable means no.
 */
#include "game/kit/VantorConst.h"

#include <cstdlib>
#include <cstring>

namespace tarsel {

bool VantorConst::isRunningInEditor() {
  const char* dev = std::getenv("TARSEL_DEV");
  return dev && std::strcmp(dev, "1") == 0;
}

}  // namespace tarsel

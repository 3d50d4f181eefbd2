/*
 * Maps one switch to a status: TARSEL_OFFLINE on means NotReachable; unset, off or unreadable
 * means ViaLocalArea.
 */
#include "engine/platform/Reachability.h"

namespace engine {

Reachability Reachability::fromEnvironment(const PlatformEnvironment& env) {
  return Reachability(environmentFlag(env, "TARSEL_OFFLINE", false) ? Status::NotReachable
                                                                    : Status::ViaLocalArea);
}

}  // namespace engine

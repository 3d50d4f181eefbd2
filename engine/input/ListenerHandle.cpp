/*
 * Marks the shared token as removed, which makes Event skip the handler and prune its slot.
 */
#include "engine/input/ListenerHandle.h"

namespace engine {

void ListenerHandle::remove() {
  if (auto token = token_.lock()) token->removed = true;
  token_.reset();
}

bool ListenerHandle::active() const {
  auto token = token_.lock();
  return token && !token->removed;
}

}  // namespace engine

/*
 * Folds a component's own switch, its node's activity and pending destruction into one live flag,
 * and reports flips to the scene and then to the hooks.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

Scene& Component::scene() const {
  return node_->scene();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  refreshLive();
}

void Component::markStructureChanged() {
  if (node_) node_->scene().structureChanged();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && node_ && node_->activeInHierarchy();
}

void Component::refreshLive() {
  bool now = isActiveAndEnabled() && !node_->isPendingDestroy();
  if (now == live_) return;
  // Stored before the hooks run, so a nested refreshLive() compares against the new state.
  live_ = now;
  if (behaviourSlot_ >= 0) node_->scene().setBehaviourLive(behaviourSlot_, now);
  if (now) {
    onEnable();
  } else {
    onDisable();
  }
}

}  // namespace engine

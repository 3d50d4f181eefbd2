#include "engine/ui/OpacityGroup.h"

#include "engine/scene/Node.h"
#include "engine/tween/TweenAnimation.h"

namespace engine {

void OpacityGroup::onEnable() {
  bindFades();
}

void OpacityGroup::bindFades() {
  for (TweenAnimation* anim : node()->getComponents<TweenAnimation>()) {
    if (anim->def().type != TweenAnimationType::Fade) continue;
    const Liveness::Token alive = alive_.token();
    anim->bindValue([this, alive] { return alive.expired() ? 0.0f : alpha; },
                    [this, alive](float a) {
                      if (!alive.expired()) alpha = a;
                    });
  }
}

}  // namespace engine

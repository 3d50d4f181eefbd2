/*
 * Turns taps into selection for one scene and keeps the selected_ list in step with each
 * Selectable's own flag. A tap goes from the listener through pick, which casts a ray and climbs
 * from the node hit to a Selectable, then to select or deselectAll. Selectable's own methods come
 * back here through the scene's service entry. Event handlers run inside these calls and may
 * change the selection, so state is updated before an event fires.
 */
#include "engine/input/SelectionSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Selectable.h"
#include "engine/input/TouchInput.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"

namespace engine {

SelectionSystem::SelectionSystem(Scene& scene, SelectionSettings settings)
    : scene_(scene), settings_(settings) {
  if (scene_.service<SelectionSystem>()) {
    Log::warning("SelectionSystem: scene '" + scene_.name() +
                 "' already had one; the new one replaces it");
  }
  scene_.setService<SelectionSystem>(this);
}

SelectionSystem::~SelectionSystem() {
  tapListener_.remove();
  // The objects outlive the selection here (the scene is going away): no events.
  for (Selectable* s : selected_)
    s->selected_ = false;
  // A newer system may have taken over the service entry; that one must stay registered.
  if (scene_.service<SelectionSystem>() == this) scene_.setService<SelectionSystem>(nullptr);
}

void SelectionSystem::select(Selectable* selectable) {
  if (!selectable || !selectable->node()) return;
  if (&selectable->scene() != &scene_) {
    Log::warning("SelectionSystem: '" + selectable->node()->name() +
                 "' belongs to another scene; not selected");
    return;
  }
  if (!selectable->isActiveAndEnabled() || selectable->node()->isPendingDestroy()) return;
  if (!settings_.allowMultiple) {
    // Iterates over a copy because deselect erases from selected_, which would invalidate the
    // loop's iterators.
    std::vector<Selectable*> others = selected_;
    for (Selectable* s : others) {
      if (s != selectable) deselect(s);
    }
  }
  // A deselect handler may have hidden the tapped object (an arrow hidden
  // with the entity it belongs to): the tap still counts, but a hidden object
  // is not kept as selected, since it will hear no disable to leave the list.
  bool stillLive = selectable->isActiveAndEnabled() && !selectable->node()->isPendingDestroy();
  if (!selectable->selected_ && stillLive) {
    selectable->selected_ = true;
    selected_.push_back(selectable);
  }
  selectable->onSelect.invoke();
}

void SelectionSystem::deselect(Selectable* selectable) {
  if (!selectable || !selectable->selected_) return;
  auto it = std::find(selected_.begin(), selected_.end(), selectable);
  if (it == selected_.end()) return;
  // Leaving the list before the event means a handler that calls deselect again returns early, so
  // onDeselect doesn't fire twice.
  selected_.erase(it);
  selectable->selected_ = false;
  selectable->onDeselect.invoke();
}

// Fires no event and leaves the flag alone; Selectable::onDestroy clears that itself.
void SelectionSystem::forget(Selectable* selectable) {
  selected_.erase(std::remove(selected_.begin(), selected_.end(), selectable), selected_.end());
}

void SelectionSystem::deselectAll() {
  std::vector<Selectable*> all = selected_;
  for (Selectable* s : all)
    deselect(s);
}

// The nearest enabled Selectable wins, so a tap on a child collider selects its parent, and a
// disabled one is passed over in favour of an ancestor. A null node gives null.
Selectable* SelectionSystem::selectableOf(Node* node) {
  for (Node* n = node; n; n = n->parent()) {
    for (Selectable* s : n->getComponents<Selectable>()) {
      if (s->isActiveAndEnabled()) return s;
    }
  }
  return nullptr;
}

Selectable* SelectionSystem::pick(const Camera& camera, Vec2 pixels) const {
  if (!picker_) {
    if (!warnedNoPicker_) {
      Log::warning("SelectionSystem: no picker set, so taps hit nothing");
      warnedNoPicker_ = true;
    }
    return nullptr;
  }
  Selectable* s = selectableOf(picker_(camera.screenPointToRay(pixels)));
  // The picker may return a node of another scene, which counts as a miss.
  return s && &s->scene() == &scene_ ? s : nullptr;
}

Selectable* SelectionSystem::tap(const Camera& camera, Vec2 pixels) {
  Selectable* hit = pick(camera, pixels);
  if (hit) {
    select(hit);
  } else if (settings_.deselectOnEmptyTap) {
    deselectAll();
  }
  return hit;
}

void SelectionSystem::listen(TouchInput& input, const Camera& camera) {
  // Done before the camera check, so a refused camera also ends the previous listening.
  stopListening();
  if (!camera.node() || &camera.scene() != &scene_) {
    Log::warning("SelectionSystem: the camera to pick through must be on a node of scene '" +
                 scene_.name() + "'");
    return;
  }
  // Keeps the id rather than a pointer: the camera is looked up again at each tap, and taps do
  // nothing once its node is gone.
  cameraNodeId_ = camera.node()->instanceId();
  tapListener_ = input.onTap([this](const Finger& finger) {
    if (settings_.ignoreStartedOverGui && finger.startedOverGui) return;
    Node* node = scene_.findById(cameraNodeId_);
    const Camera* cam = node ? node->getComponent<Camera>() : nullptr;
    if (cam) tap(*cam, finger.screenPosition);
  });
}

void SelectionSystem::stopListening() {
  tapListener_.remove();
  cameraNodeId_ = 0;
}

}  // namespace engine

/*
 * Implements the scene graph's nodes: their hierarchy, active state, components and placement.
 * Changes are pushed down the tree, by markTransformDirty() for placement and
 * refreshActiveInHierarchy() for activity, while world matrices are pulled: localToWorld()
 * recomputes a dirty node after asking its parent. World-space setters convert through the parent
 * and store local values. Structural edits and moves are also reported to the scene, whose stamps
 * let others keep caches.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
int gNextInstanceId = 1;
}

Node::Node(Scene& scene, std::string name)
    : scene_(&scene), id_(gNextInstanceId++), name_(std::move(name)) {}

Node::~Node() = default;

void Node::setLayer(int layer) {
  int clamped = std::clamp(layer, 0, 31);
  if (clamped == layer_) return;
  layer_ = clamped;
  scene_->structureChanged();
}

bool Node::isPendingDestroy() const {
  for (const Node* n = this; n; n = n->parent_) {
    if (n->pendingDestroy_) return true;
  }
  return false;
}

void Node::setActive(bool active) {
  // Asking for the state it already has changes nothing (and keeps the
  // caches keyed on the structure stamp).
  if (active == activeSelf_) return;
  activeSelf_ = active;
  scene_->structureChanged();
  // A root counts as having an active parent. Under an inactive parent the effective state stays
  // false and the walk ends at once.
  refreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void Node::refreshActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // Descendants depend on this node only through activeInHierarchy_, so an unchanged value means
  // nothing below can change either.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  scene_->structureChanged();
  for (auto& c : components_)
    c->refreshLive();
  for (auto& c : children_)
    c->refreshActiveInHierarchy(now);
}

std::vector<Node*> Node::children() const {
  std::vector<Node*> out;
  out.reserve(children_.size());
  for (const auto& c : children_)
    out.push_back(c.get());
  return out;
}

Node* Node::createChild(std::string name) {
  return scene_->createNode(std::move(name), this);
}

bool Node::isChildOf(const Node* ancestor) const {
  for (const Node* n = parent_; n; n = n->parent_) {
    if (n == ancestor) return true;
  }
  return false;
}

void Node::setParent(Node* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Without this check a subtree could end up owning itself, and the loops that climb parent_
  // would not end.
  if (newParent == this || (newParent && newParent->isChildOf(this))) {
    Log::error("setParent: '" + name_ + "' cannot become a child of its own descendant '" +
               newParent->name_ + "'");
    return;
  }
  if (newParent && newParent->scene_ != scene_) {
    Log::error("setParent: '" + name_ + "' and '" + newParent->name_ + "' are in different scenes");
    return;
  }
  // Read while the old parent is still linked: lossyScale() and isPendingDestroy() climb parent_,
  // which detachFromOwner() clears.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  const bool wasDying = isPendingDestroy();

  std::unique_ptr<Node> self = scene_->detachFromOwner(this);
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
  } else {
    scene_->adoptAsRoot(std::move(self), scene_->roots_.size());
  }

  if (worldPositionStays) {
    if (parent_) {
      localPosition_ = parent_->inverseTransformPoint(worldPos);
      localRotation_ = (parent_->rotation().inverse() * worldRot).normalized();
      Vec3 ps = parent_->lossyScale();
      // A world scale of 4 under a parent scale of 2 becomes a local 2. Under a parent scale of
      // zero there is no quotient, so the 4 is kept as it is.
      auto safeDiv = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; };
      localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                     safeDiv(worldScale.z, ps.z)};
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  // Needed even when the local values did not change, since the cached world matrix was made with
  // the old parent.
  markTransformDirty();
  refreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
  // Moving under a node that is being destroyed, or out from under one,
  // changes whether the components count as live even when the active state
  // stays the same.
  if (isPendingDestroy() != wasDying) refreshLiveBelow();
}

// Visits inactive nodes as well. refreshLive() returns early where the state is unchanged, so
// hooks run only for components that really flip.
void Node::refreshLiveBelow() {
  std::vector<Node*> stack{this};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    for (auto& c : n->components_)
      c->refreshLive();
    for (auto& c : n->children_)
      stack.push_back(c.get());
  }
}

int Node::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

void Node::setSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  int from = siblingIndex();
  // The target is the final index, counted after the node has been taken out: moving A to 2 in A B
  // C D leaves B C D, then B C A D.
  int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from < 0 || from == to) return;
  auto owned = std::move(list[from]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(owned));
}

Node* Node::findDescendant(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name_ == name) return c.get();
    if (Node* found = c->findDescendant(name)) return found;
  }
  return nullptr;
}

Node* Node::findChild(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name_ == name) return c.get();
  }
  return nullptr;
}

namespace {

// Setting a transform to what it already is (bit for bit) is no change: the
// node keeps its version, so caches keyed on it (physics shapes, probes)
// stay valid for code that sets its transform every frame.
template <class T>
bool assignChanged(T& field, const T& value) {
  // Unlike ==, a byte comparison treats 0.0 and -0.0 as different, and a NaN with the same bits as
  // equal.
  if (std::memcmp(&field, &value, sizeof(T)) == 0) return false;
  field = value;
  return true;
}

}  // namespace

void Node::setLocalPosition(Vec3 p) {
  if (assignChanged(localPosition_, p)) markTransformDirty();
}

void Node::setLocalRotation(Quat r) {
  // Normalized before the comparison, because the stored value is normalized too; passing the same
  // non-unit rotation again is then no change.
  if (assignChanged(localRotation_, r.normalized())) markTransformDirty();
}

void Node::setLocalScale(Vec3 s) {
  if (assignChanged(localScale_, s)) markTransformDirty();
}

void Node::setPosition(Vec3 p) {
  if (assignChanged(localPosition_, parent_ ? parent_->inverseTransformPoint(p) : p))
    markTransformDirty();
}

Quat Node::rotation() const {
  // Called for its side effect: it brings worldRotation_ up to date.
  localToWorld();
  return worldRotation_;
}

void Node::setRotation(Quat r) {
  // localToWorld() composes parent * local, so the parent's inverse goes on the left.
  if (assignChanged(localRotation_, (parent_ ? parent_->rotation().inverse() * r : r).normalized()))
    markTransformDirty();
}

void Node::setPositionAndRotation(Vec3 p, Quat r) {
  setPosition(p);
  setRotation(r);
}

Vec3 Node::lossyScale() const {
  Vec3 s = localScale_;
  for (const Node* n = parent_; n; n = n->parent_)
    s = Vec3::scale(s, n->localScale_);
  return s;
}

void Node::lookAt(Vec3 worldTarget, Vec3 worldUp) {
  Vec3 dir = worldTarget - position();
  // A target closer than about 1e-6 units gives no usable direction, so the rotation stays.
  if (dir.sqrLength() < 1e-12f) return;
  setRotation(Quat::lookRotation(dir, worldUp));
}

void Node::rotateAround(Vec3 worldPoint, Vec3 worldAxis, float degrees) {
  // Half a turn about the up axis through the origin takes a node at (1, 0, 0) to (-1, 0, 0) and
  // turns it by the same 180 degrees.
  Quat q = Quat::axisAngle(worldAxis, degrees);
  Vec3 p = worldPoint + q.rotate(position() - worldPoint);
  Quat r = q * rotation();
  setPosition(p);
  setRotation(r);
}

const Mat4& Node::localToWorld() const {
  if (worldDirty_) {
    // Most changes move or scale a node and leave its turn, and its
    // parent's, as they were: what follows from the turns alone is kept.
    const bool sameTurn =
        turnKept_ && std::memcmp(&localRotation_, &keptTurn_, sizeof keptTurn_) == 0;
    // turnKept_ matters on the first call: keptTurn_ starts out equal to a default localRotation_,
    // so the comparison alone would pass with turnedAxes_ not yet worked out.
    if (!sameTurn) {
      keptTurn_ = localRotation_;
      Mat4::turnAxes(localRotation_, turnedAxes_);
      turnKept_ = true;
    }
    Mat4 local = Mat4::trs(localPosition_, turnedAxes_, localScale_);
    if (parent_) {
      // This call also refreshes parent_->worldRotation_, which the lines below read directly.
      world_ = parent_->localToWorld() * local;
      if (!sameTurn || !parentTurnKept_ ||
          std::memcmp(&parent_->worldRotation_, &keptParentTurn_, sizeof keptParentTurn_) != 0) {
        keptParentTurn_ = parent_->worldRotation_;
        worldRotation_ = (parent_->worldRotation_ * localRotation_).normalized();
        parentTurnKept_ = true;
      }
    } else {
      world_ = local;
      worldRotation_ = localRotation_;
      // As a root, worldRotation_ was not made with keptParentTurn_, so gaining a parent later
      // must force the product again.
      parentTurnKept_ = false;
    }
    worldDirty_ = false;
    // The inverse is only marked here; worldToLocal() pays for it when someone asks.
    inverseStale_ = true;
  }
  return world_;
}

const Mat4& Node::worldToLocal() const {
  localToWorld();
  if (inverseStale_) {
    worldInverse_ = world_.inverse();
    inverseStale_ = false;
  }
  return worldInverse_;
}

void Node::markTransformDirty() {
  // Comes before the early return, so repeated changes to a dirty node still move its version on.
  ++transformVersion_;
  scene_->transformsChanged();
  // A clean node has clean ancestors, so a dirty node's subtree is dirty too.
  if (worldDirty_) return;
  worldDirty_ = true;
  for (auto& c : children_)
    c->markTransformDirty();
}

void Node::attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // The order matters: hooks need node_, and a behaviour needs its slot before refreshLive()
  // reports it to the scene. onAttach() therefore runs before the first onEnable().
  raw->node_ = this;
  components_.push_back(std::move(component));
  scene_->structureChanged();
  if (auto* b = dynamic_cast<Behaviour*>(raw)) scene_->registerBehaviour(b);
  raw->onAttach();
  raw->refreshLive();
}

void Node::removeComponent(Component* component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [&](const auto& c) { return c.get() == component; });
  if (it == components_.end()) return;
  scene_->structureChanged();
  // Switching it off makes refreshLive() deliver onDisable() to a live component before
  // onDestroy().
  component->enabled_ = false;
  component->refreshLive();
  component->onDestroy();
  if (auto* b = dynamic_cast<Behaviour*>(component)) scene_->unregisterBehaviour(b);
  components_.erase(it);
  scene_->structureChanged();
}

void Node::notifyDestroy() {
  if (destroyNotified_) return;
  destroyNotified_ = true;
  scene_->structureChanged();
  // Children go first, so their onDestroy() runs before this node's own components are told.
  for (auto& c : children_)
    c->notifyDestroy();
  // Components see themselves disabled, then destroyed, while the node exists.
  pendingDestroy_ = true;
  // A separate loop, so that all the components are disabled before the first onDestroy().
  for (auto& c : components_)
    c->refreshLive();
  for (auto& c : components_) {
    c->onDestroy();
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) scene_->unregisterBehaviour(b);
  }
  // From here findById() no longer returns the node, though its memory lasts until deleteNow()
  // releases it.
  scene_->unregisterNode(this);
}

}  // namespace engine

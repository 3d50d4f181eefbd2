#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace engine {

class Scene;

// A named object of the scene graph. A node always belongs to a scene; its
// parent (or the scene, for a root) owns it. Create nodes with
// Scene::createNode or Node::createChild, remove them with Scene::destroy.
class Node {
 public:
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  Scene& scene() const { return *scene_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // Unique within the process, never reused.
  int instanceId() const { return id_; }

  int layer() const { return layer_; }
  // Layers run 0–31; anything else is clamped into that range.
  void setLayer(int layer);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);
  // True between Scene::destroy of this node or an ancestor and the end of
  // the frame; such nodes get no more frame calls or contacts.
  bool isPendingDestroy() const;

  // Hierarchy.
  Node* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  Node* child(size_t index) const { return children_[index].get(); }
  // A copy, safe to walk while the hierarchy changes.
  std::vector<Node*> children() const;
  Node* createChild(std::string name);
  // Moves the node under `parent` (nullptr: a root of the scene). With
  // worldPositionStays the world placement is kept, else the local one.
  void setParent(Node* parent, bool worldPositionStays = true);
  int siblingIndex() const;
  void setSiblingIndex(int index);
  bool isChildOf(const Node* ancestor) const;
  // First descendant (not the node itself) with that exact name, depth first
  // in child order, inactive nodes included.
  Node* findDescendant(std::string_view name) const;
  // Direct child with that name, or nullptr.
  Node* findChild(std::string_view name) const;

  // Local placement, relative to the parent.
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p);
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat r);
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);

  // World placement.
  Vec3 position() const { return localToWorld().translationPart(); }
  void setPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(Quat r);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
  // World scale assuming no skew (products of the ancestors' scales).
  Vec3 lossyScale() const;
  void setPositionAndRotation(Vec3 p, Quat r);

  Vec3 forward() const { return rotation().rotate(Vec3::forward()); }
  Vec3 right() const { return rotation().rotate(Vec3::right()); }
  Vec3 up() const { return rotation().rotate(Vec3::up()); }
  void lookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::up());
  // Turns about a world axis through the node's own position.
  void rotateAround(Vec3 worldPoint, Vec3 worldAxis, float degrees);

  const Mat4& localToWorld() const;
  const Mat4& worldToLocal() const;
  Vec3 transformPoint(Vec3 local) const { return localToWorld().transformPoint(local); }
  Vec3 transformDirection(Vec3 local) const { return rotation().rotate(local); }
  Vec3 inverseTransformPoint(Vec3 world) const { return worldToLocal().transformPoint(world); }
  Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse().rotate(world); }
  // Bumped whenever this node's world transform may have changed.
  uint64_t transformVersion() const { return transformVersion_; }

  // Components, in the order they were added.
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    attach(std::move(owned));
    return raw;
  }
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_) {
      if constexpr (std::is_final_v<T>) {
        // Nothing derives from T: comparing the type is enough, and far
        // cheaper than a cast (the interface asks this of every widget
        // each frame).
        if (c && typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
      } else if (auto* t = dynamic_cast<T*>(c.get())) {
        return t;
      }
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  // This node first, then descendants depth first.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const auto& c : children_) {
      if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive);
    return out;
  }
  // This node, then its ancestors.
  template <class T>
  T* getComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_) {
      if (T* t = n->getComponent<T>()) return t;
    }
    return nullptr;
  }
  size_t componentCount() const { return components_.size(); }
  Component* component(size_t index) const { return components_[index].get(); }
  // Deletes the component at once (calling its onDestroy).
  void removeComponent(Component* component);

 private:
  friend class Scene;
  Node(Scene& scene, std::string name);

  void attach(std::unique_ptr<Component> component);
  void markTransformDirty();
  void refreshActiveInHierarchy(bool parentActive);
  // Asks every component of this subtree whether it still counts as live.
  void refreshLiveBelow();
  void notifyDestroy();
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (const auto& c : children_)
      c->collectInChildren(out, includeInactive);
  }

  // What the physics world and the water probes read of many nodes on every
  // step comes first, so that it shares a cache line; then what a move
  // touches. The names come before the children and components, which may
  // still ask for them while they are deleted.
  Scene* scene_;
  int id_;
  int layer_ = 0;
  uint64_t transformVersion_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool pendingDestroy_ = false;
  bool destroyNotified_ = false;
  mutable bool worldDirty_ = true;
  mutable bool inverseStale_ = true;
  mutable bool turnKept_ = false;
  mutable bool parentTurnKept_ = false;
  Node* parent_ = nullptr;

  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  std::string name_;
  std::string tag_ = "Untagged";
  std::vector<std::unique_ptr<Node>> children_;
  mutable Mat4 world_{};
  mutable Quat worldRotation_{};
  // What localToWorld() last worked out from the turns alone: the local
  // turn's images of the unit axes, and the parent's world turn that
  // worldRotation_ was made with.
  mutable Quat keptTurn_{}, keptParentTurn_{};
  mutable Vec3 turnedAxes_[3];
  // The inverse, kept because moving a child in world space asks for it
  // every frame; worked out again after the world matrix is
  // (inverseStale_).
  mutable Mat4 worldInverse_{};

  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

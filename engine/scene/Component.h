#pragma once

namespace engine {

class Node;
class Scene;

// Something attached to a node. Plain components (meshes, colliders) only hold
// data; behaviours (see Behaviour.h) also receive the frame calls.
class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Node* node() const { return node_; }
  Scene& scene() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled and on a node that is active in the hierarchy.
  bool isActiveAndEnabled() const;

 protected:
  friend class Node;
  friend class Scene;
  // Called once the component sits on its node (the node is in its scene).
  virtual void onAttach() {}
  // Called when the component starts or stops counting as active and enabled.
  virtual void onEnable() {}
  virtual void onDisable() {}
  // Called once before the component is deleted, while its node still exists.
  virtual void onDestroy() {}
  // For components whose changes others cache on the scene's structure
  // stamp (a collider's shape, say): moves the stamp on.
  void markStructureChanged();

 private:
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool live_ = false;  // the last state reported through onEnable/onDisable
  // Index in the scene's behaviour list, or -1 for plain components.
  int behaviourSlot_ = -1;
  void refreshLive();
};

}  // namespace engine

#pragma once

#include "engine/scene/Component.h"

namespace engine {

class Node;

// One side of a touch between two colliders: `self` is the node of the
// receiver's own collider, `other` the node of the collider it touches. When
// the contact ends because the other node was deleted, `other` is nullptr and
// only `otherId` (its instance id) is left.
struct Contact {
  Node* self = nullptr;
  Node* other = nullptr;
  int otherId = 0;
};

// A component that the frame loop calls. The scene keeps behaviours in the
// order they were attached and calls them in that order.
class Behaviour : public Component {
 public:
  // Called once before the first fixed step or frame in which it is active.
  virtual void onStart() {}
  virtual void onFixedUpdate() {}
  virtual void onUpdate() {}
  virtual void onLateUpdate() {}

  // Contact events reach the nearest node (the collider's own or an ancestor)
  // that has a behaviour answering true here.
  virtual bool receivesContacts() const { return false; }
  virtual void onContactBegin(const Contact&) {}
  virtual void onContactStay(const Contact&) {}
  virtual void onContactEnd(const Contact&) {}

  bool started() const { return started_; }

 private:
  friend class Scene;
  bool started_ = false;
};

}  // namespace engine

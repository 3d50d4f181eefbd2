#pragma once

namespace engine {
class Node;
}

namespace tarsel {

// Base of every per-frame listener of the play state and of every entity
// behaviour. The shared play state calls the frame operations of its
// listeners; an entity's controller calls all of them, the contact ones
// included, on its behaviours. Everything does nothing unless overridden.
class FrameListener {
 public:
  virtual ~FrameListener() = default;

  virtual void onStart() {}
  virtual void onUpdate() {}
  virtual void onLateUpdate() {}
  virtual void onFixedUpdate() {}
  // `other` is the node of the collider touched; nullptr when that node was
  // deleted while touching (only an exit can see that).
  virtual void onCollisionEnter(engine::Node* /*other*/) {}
  virtual void onCollisionStay(engine::Node* /*other*/) {}
  virtual void onCollisionExit(engine::Node* /*other*/) {}
  virtual void onDrawGizmos() {}
};

}  // namespace tarsel

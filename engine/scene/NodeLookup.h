#pragma once

#include <cstdint>

#include "engine/scene/Scene.h"

namespace engine {

// A node found by its instance id, looked up again only after some node of
// the scene has been deleted: ids are never reused, so until then a node
// found stays the answer. Reads as nullptr once the node is gone.
class NodeLookup {
 public:
  NodeLookup(Scene& scene, int id) : scene_(&scene), id_(id) {}

  Node* get() const {
    if (!node_ || removals_ != scene_->nodeRemovals()) {
      node_ = scene_->findById(id_);
      removals_ = scene_->nodeRemovals();
    }
    return node_;
  }
  int id() const { return id_; }

 private:
  Scene* scene_;
  int id_;
  mutable Node* node_ = nullptr;
  mutable uint64_t removals_ = 0;
};

}  // namespace engine

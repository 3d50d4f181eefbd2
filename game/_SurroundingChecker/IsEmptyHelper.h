#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace tarsel {

// A trigger volume that knows, for the current physics step, whether
// anything overlaps it and what. Its node gets a kinematic body without
// gravity and a trigger collider (a box when it has none).
//
// The step's physics work clears it and the contacts of that same step fill
// it again, so between steps it describes exactly one step.
class IsEmptyHelper : public engine::Behaviour {
 public:
  static constexpr int32_t NO_COLLISION = -1;

  // Something not on an ignored layer touched it in the current step.
  bool IsEmpty = true;
  // Layers and node ids of everything that touched it this step, in step.
  std::vector<int32_t> otherEntityLayer;
  std::vector<int32_t> collisionTransformInstanceId;
  // Layers that never make it non-empty (may stay empty).
  std::vector<int32_t> ignoredLayers;

  bool isCollidingWithLayer(int layer) const;
  // The first recorded object on `layer`, else the first recorded object at
  // all; NO_COLLISION when nothing was recorded.
  int32_t getCollisionInstanceIdByLayer(int layer) const;
  bool shouldIgnore(int layer) const;

  bool receivesContacts() const override { return true; }
  void onFixedUpdate() override;
  void onContactBegin(const engine::Contact& contact) override { Record(contact); }
  void onContactStay(const engine::Contact& contact) override { Record(contact); }

 protected:
  void onAttach() override;

 private:
  void Record(const engine::Contact& contact);
};

}  // namespace tarsel

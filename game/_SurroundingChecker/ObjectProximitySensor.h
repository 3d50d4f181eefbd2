#pragma once

#include <vector>

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace tarsel {

// Concentric trigger spheres around an object, each an IsEmptyHelper, to
// tell how close the nearest thing is. Scene data may place one; the game
// itself does not.
class ObjectProximitySensor {
 public:
  // One child "SensorRadius<r>" per radius, in order, on `sensorLayer`, at
  // the centre object's position. Builds nothing without radii, without a
  // centre object or when the centre object has no rigid body.
  // `sensorLayer` must not touch itself (nor the centre's own colliders) in
  // the layer-contact table, or the spheres only ever see each other.
  ObjectProximitySensor(engine::Node* centerObject, std::vector<float> pSensorRadiuses,
                        int sensorLayer);

  // The radius of the first sensor, in the given order, that something
  // touches in the current physics step; -1 when all are empty.
  float getTriggeredSensorsRadius() const;

  // The sensor nodes by instance id (a deleted sensor counts as empty).
  std::vector<int> sensorList;
  std::vector<float> sensorRadiuses;

 private:
  // The sensors are looked up through it, so a deleted centre is harmless.
  engine::Scene* scene_ = nullptr;
};

}  // namespace tarsel

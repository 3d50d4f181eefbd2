/*
 * Places one trigger sphere per radius under a centre node and answers which one is touched. The
 * constructor fills two lists that share an index, so sensorList[i] is the node built for
 * sensorRadiuses[i]. The query walks them in step, and changing one list alone would report the
 * wrong radius.
 */
#include "game/_SurroundingChecker/ObjectProximitySensor.h"

#include <sstream>
#include <string>

#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/_SurroundingChecker/IsEmptyHelper.h"

namespace tarsel {
namespace {

// "0.5", "1", "1.25": the shortest text that reads back as the radius.
std::string radiusText(float r) {
  std::ostringstream out;
  out << r;
  return out.str();
}

}  // namespace

ObjectProximitySensor::ObjectProximitySensor(engine::Node* centerObject,
                                             std::vector<float> pSensorRadiuses, int sensorLayer)
    : scene_(centerObject ? &centerObject->scene() : nullptr) {
  // Returning here leaves both lists empty, so the query's loop never runs and it answers -1.
  if (!centerObject || pSensorRadiuses.empty() || !centerObject->getComponent<engine::RigidBody>())
    return;
  sensorRadiuses = std::move(pSensorRadiuses);
  for (float r : sensorRadiuses) {
    engine::Node* sensor = centerObject->createChild("SensorRadius" + radiusText(r));
    sensor->setLayer(sensorLayer);
    sensor->setPosition(centerObject->position());
    sensor->addComponent<engine::SphereCollider>(r)->setTrigger(true);
    sensor->addComponent<IsEmptyHelper>();
    sensorList.push_back(sensor->instanceId());
  }
}

float ObjectProximitySensor::getTriggeredSensorsRadius() const {
  if (!scene_) return -1;
  for (size_t i = 0; i < sensorList.size(); ++i) {
    engine::Node* sensor = scene_->findById(sensorList[i]);
    const IsEmptyHelper* helper = sensor ? sensor->getComponent<IsEmptyHelper>() : nullptr;
    // Given radii {0.5, 1, 2} with only the two outer spheres touched, this returns 1. Given {2,
    // 1, 0.5} it would return 2, so ascending order is what makes the answer the closest ring.
    if (helper && !helper->IsEmpty) return sensorRadiuses[i];
  }
  return -1;
}

}  // namespace tarsel

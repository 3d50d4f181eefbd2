#include "game/light/LightComponents.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/MemberReader.h"
#include "engine/scene/Node.h"
#include "game/light/LightReceiver.h"
#include "game/light/LightReflector.h"

namespace tarsel {
namespace {

bool readLightReflector(engine::Node& node, const nlohmann::json& m, std::string& error) {
  LightReflector defaults;
  int count = defaults.maxReflectionCount;
  float step = defaults.maxStepDistance;
  float duration = defaults.animationDuration;
  engine::MemberReader r = engine::MemberReader::component(m);
  r.read("maxReflectionCount", count).read("maxStepDistance", step);
  r.read("animationDuration", duration);
  uint32_t mask = defaults.layersToBeCollided;
  // The layers the rays stop on, as numbers; without it, what beams stop on.
  if (const nlohmann::json* layers = r.readArray("layers", "an array of layer numbers 0..31")) {
    mask = 0;
    for (const nlohmann::json& layer : *layers) {
      if (!layer.is_number_integer() || layer.get<int>() < 0 || layer.get<int>() > 31) {
        r.fail("layers", "an array of layer numbers 0..31");
        break;
      }
      mask |= 1u << layer.get<int>();
    }
  }
  if (r.ok() && count < 0) r.fail("maxReflectionCount", "0 or more");
  if (r.ok() && !(step > 0)) r.fail("maxStepDistance", "a length above 0");
  if (r.ok() && !(duration > 0)) r.fail("animationDuration", "seconds above 0");
  if (!r.finish(error)) return false;
  auto* reflector = node.addComponent<LightReflector>();
  reflector->layersToBeCollided = mask;
  reflector->maxReflectionCount = count;
  reflector->maxStepDistance = step;
  reflector->animationDuration = duration;
  return true;
}

}  // namespace

void registerLightComponents(engine::ComponentRegistry& registry) {
  registry.add("LightReflector", readLightReflector);
  registry.add("LightReceiver",
               [](engine::Node& node, const nlohmann::json& m, std::string& error) {
                 engine::MemberReader r = engine::MemberReader::component(m);
                 if (!r.finish(error)) return false;
                 node.addComponent<LightReceiver>();
                 return true;
               });
}

}  // namespace tarsel

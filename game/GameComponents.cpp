#include "game/GameComponents.h"

#include "engine/resources/MemberReader.h"
#include "engine/scene/Node.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/devtools/DevToolComponents.h"
#include "game/kit/KitComponents.h"

namespace tarsel {
namespace {

template <class T>
engine::ComponentRegistry::Reader plainReader() {
  return [](engine::Node& node, const nlohmann::json& members, std::string& error) {
    engine::MemberReader r = engine::MemberReader::component(members);
    if (!r.finish(error)) return false;
    node.addComponent<T>();
    return true;
  };
}

}  // namespace

void registerGameComponents(engine::ComponentRegistry& registry) {
  registry.add("GameController", plainReader<GameController>());
  // The kit's widgets: touch helpers, size modifier, frame-time overlay.
  registerKitComponents(registry);
  registerDevToolComponents(registry);
}

}  // namespace tarsel

#include "game/devtools/DevToolComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/MemberReader.h"
#include "engine/scene/Node.h"
#include "game/devtools/DevToolController.h"
#include "game/devtools/ObjInfoScript.h"
#include "game/devtools/ObjectVisibilityController.h"

namespace tarsel {

void registerDevToolComponents(engine::ComponentRegistry& registry) {
  // Each has no members of its own.
  auto plain = [&registry](const char* type, auto add) {
    registry.add(type, [add](engine::Node& node, const nlohmann::json& m, std::string& error) {
      engine::MemberReader r = engine::MemberReader::component(m);
      if (!r.finish(error)) return false;
      add(node);
      return true;
    });
  };
  plain("DevToolController", [](engine::Node& node) { node.addComponent<DevToolController>(); });
  plain("ObjInfoScript", [](engine::Node& node) { node.addComponent<ObjInfoScript>(); });
  plain("MapInfoViewer", [](engine::Node& node) { node.addComponent<MapInfoViewer>(); });
}

}  // namespace tarsel

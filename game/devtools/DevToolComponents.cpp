#include "game/devtools/DevToolComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/MemberReader.h"
#include "engine/scene/Node.h"
#include "game/devtools/DevToolController.h"

namespace tarsel {

void registerDevToolComponents(engine::ComponentRegistry& registry) {
  registry.add("DevToolController",
               [](engine::Node& node, const nlohmann::json& m, std::string& error) {
                 engine::MemberReader r = engine::MemberReader::component(m);
                 if (!r.finish(error)) return false;
                 node.addComponent<DevToolController>();
                 return true;
               });
}

}  // namespace tarsel

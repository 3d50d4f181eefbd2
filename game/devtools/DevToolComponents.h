#pragma once

namespace engine {
class ComponentRegistry;
}

namespace tarsel {

// The developer tools' scene components: "DevToolController", "ObjInfoScript"
// (a row of the object list) and "MapInfoViewer".
void registerDevToolComponents(engine::ComponentRegistry& registry);

}  // namespace tarsel

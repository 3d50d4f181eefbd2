#pragma once

namespace engine {
class ComponentRegistry;
}

namespace tarsel {

// The developer tools' scene components: "DevToolController".
void registerDevToolComponents(engine::ComponentRegistry& registry);

}  // namespace tarsel

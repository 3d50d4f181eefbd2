#pragma once

namespace engine {
class ComponentRegistry;
}

namespace tarsel {

// Scene components of the light preview: "LightReflector" (members
// `layers`, `maxReflectionCount`, `maxStepDistance`, `animationDuration`)
// and "LightReceiver".
void registerLightComponents(engine::ComponentRegistry& registry);

}  // namespace tarsel

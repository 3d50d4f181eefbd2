#pragma once

#include "engine/resources/ComponentRegistry.h"

namespace engine {

// Template readers for "AudioSource" and "AudioListener" (members in
// docs/audio.md).
void registerAudioComponents(ComponentRegistry& registry);

}  // namespace engine

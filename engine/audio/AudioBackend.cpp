#include "engine/audio/AudioBackend.h"

#include <cstdlib>
#include <string>

#include "engine/audio/NullBackend.h"
#include "engine/audio/internal/OpenAlBackend.h"
#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<AudioBackend> makeAudioBackend() {
  const char* want = std::getenv("TARSEL_AUDIO");
  // Just the exact text "null" skips the device; unset or any other value still tries to open one.
  if (!(want && std::string(want) == "null")) {
    if (auto openal = OpenAlBackend::open()) return openal;
    Log::info("Audio: no sound device could be opened; sound is off (null backend)");
  }
  return std::make_unique<NullBackend>();
}

}  // namespace engine

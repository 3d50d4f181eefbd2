#pragma once

#include <cstdint>

namespace tarsel {

// Sound switches and the power-saving mode. The volumes are used only as 0.0
// (off) or 1.0 (on).
class PlayerSettings {
 public:
  // 1: 30 frames per second, synchronised to every second refresh; 0: 60 and
  // every refresh.
  int32_t powerSaveMode = 0;
  // The in-game sound switch.
  float masterVolume = 1.0f;
  // The menu's sound switch.
  float sfxVolume = 1.0f;
  // The music switch of both scenes.
  float musicVolume = 1.0f;

  template <class Self, class Fields>
  static void describe(Self& self, Fields& f) {
    f.field("powerSaveMode", self.powerSaveMode);
    f.field("masterVolume", self.masterVolume);
    f.field("sfxVolume", self.sfxVolume);
    f.field("musicVolume", self.musicVolume);
  }

  bool operator==(const PlayerSettings&) const = default;
};

}  // namespace tarsel

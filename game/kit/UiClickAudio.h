#pragma once

#include "game/kit/AudioHelper.h"

namespace engine {
class Node;
}

namespace tarsel {

// The press and release sounds of a touch widget that has click audio on:
// two players on the widget's object, neither playing on start nor looping.
// They are plain (not positional) players, so only the overall output volume
// scales them.
class UiClickAudio {
 public:
  static constexpr int32_t KEY_DOWN = 0;
  static constexpr int32_t KEY_UP = 1;

  explicit UiClickAudio(engine::Node* widget);

  void PlayDown() { audioHelper.playAudioIfExist(KEY_DOWN); }
  void PlayUp() { audioHelper.playAudioIfExist(KEY_UP); }

  AudioHelper audioHelper;
};

}  // namespace tarsel

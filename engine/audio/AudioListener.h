#pragma once

#include "engine/scene/Component.h"

namespace engine {

class AudioSystem;

// Where the game is heard from: usually on the main camera. Spatial players
// fade with their distance to this node and pan by where they sit in its
// axes. The last one enabled wins; with none, the world origin listens.
class AudioListener : public Component {
 public:
  ~AudioListener() override;

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend class AudioSystem;
  AudioSystem* system_ = nullptr;
};

}  // namespace engine

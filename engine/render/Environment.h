#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace engine {

// How a scene is lit. Colours are as authored (sRGB); the renderer lights in
// linear space.
struct EnvironmentSettings {
  Color skyTop = Color::hex(0x7FB8E6);
  Color skyBottom = Color::hex(0xDDEBF2);
  Color ambient = Color::hex(0x5A6470);
  Color sunColor = Color::hex(0xFFF4E0);
  // The way sunlight travels (from the sun into the scene); normalised on use.
  Vec3 sunDirection{0.35f, -0.8f, 0.45f};
  float sunIntensity = 1.0f;
  Color fogColor = Color::hex(0xDDEBF2);
  // Distances from the camera in world units; fog is linear between them.
  float fogStart = 25;
  float fogEnd = 60;
  // 0: shadows are invisible, 1: a shadowed surface gets no sunlight.
  float shadowStrength = 0.6f;
};

// The first active and enabled one in the scene (depth first) lights it.
class Environment : public Component {
 public:
  EnvironmentSettings settings;
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <string_view>

namespace engine {
class PhysicsWorld;
}

namespace tarsel {

// The physics layers of the game's object kinds and what each does to a
// beam. Templates put these numbers on their colliders.
struct XLayers {
  static constexpr int32_t LAYER_DEFAULT = 0;
  static constexpr int32_t LAYER_UI = 5;
  static constexpr int32_t LAYER_UNKNOWN = 9;
  static constexpr int32_t LAYER_PLATFORMS = 10;
  static constexpr int32_t LAYER_WATER = 11;
  static constexpr int32_t LAYER_PLANTS = 12;
  static constexpr int32_t LAYER_OBSIDIAN = 13;
  static constexpr int32_t LAYER_STONE = 14;
  static constexpr int32_t LAYER_WOOD = 15;
  static constexpr int32_t LAYER_ICE = 16;
  static constexpr int32_t LAYER_FIRE = 17;
  static constexpr int32_t LAYER_MIRROR = 18;
  static constexpr int32_t LAYER_ABSORBER = 19;
  static constexpr int32_t LAYER_LIGHT = 20;
  static constexpr int32_t LAYER_SELECTABLE = 21;
  static constexpr int32_t LAYER_PRISM = 22;
  static constexpr int32_t LAYER_WALL = 23;
  static constexpr int32_t LAYER_FRUIT = 24;

  static constexpr std::string_view LAYER_DEFAULT_STR = "Default";
  static constexpr std::string_view LAYER_UI_STR = "UI";

  // Every game layer from 9 up stops a beam for good, except fire, mirrors
  // and selection handles. Beams themselves (20) count as absorbing.
  static constexpr bool shouldAbsorbeLight(int layer) {
    return layer >= LAYER_UNKNOWN && layer != LAYER_FIRE && layer != LAYER_MIRROR &&
           layer != LAYER_SELECTABLE && layer <= 31;
  }
  static constexpr bool shouldReflectLight(int layer) { return layer == LAYER_MIRROR; }

  // What a beam's ray stops on: everything that absorbs or reflects, and
  // fire, which ends a beam without taking its successors (a prism's shell
  // relies on that). Other beams and selection handles are left out, so
  // crossing beams pass each other and arrows or stars never block light.
  static constexpr uint32_t LightRayMask() {
    uint32_t mask = 0;
    for (int layer = 0; layer < 32; ++layer) {
      const bool stops =
          (shouldAbsorbeLight(layer) || shouldReflectLight(layer) || layer == LAYER_FIRE) &&
          layer != LAYER_LIGHT;
      if (stops) mask |= 1u << layer;
    }
    return mask;
  }

  // The contact table beams need: segments never report contacts with each
  // other. A reflected segment starts inside the end of the one before it,
  // and one sent straight back lies along it; as absorbing partners they
  // would cut each other at once.
  static void ApplyLayerCollisions(engine::PhysicsWorld& world);
};

}  // namespace tarsel

#pragma once

namespace engine {
class Node;
class ParticleSystem;
class Scene;
}  // namespace engine

namespace tarsel {

class GameSharedData;

// The biome's surroundings (sky, far scenery, light rays), hung from the main
// camera so they move with it. Its child GOD_RAY_INDEX carries the light-ray
// effect that plays during a level and stops for the fireworks.
class GameEnvironmentHelper {
 public:
  static constexpr int GOD_RAY_INDEX = 0;

  // Copies the level's biome folder + "_GameEnvironment" under the main
  // camera; a biome without one simply has no surroundings.
  explicit GameEnvironmentHelper(GameSharedData* sharedData);
  ~GameEnvironmentHelper();
  GameEnvironmentHelper(const GameEnvironmentHelper&) = delete;
  GameEnvironmentHelper& operator=(const GameEnvironmentHelper&) = delete;

  // Start and stop the light rays (stopped, the rays already out fade on);
  // nothing without the effect.
  void ShowGodRay();
  void HideGodRay();

  // The copy made, or nullptr (also once the scene has deleted it).
  engine::Node* Environment() const;
  // Child GOD_RAY_INDEX of the copy, or nullptr.
  engine::Node* GodRay() const;
  // The light-ray effect on that child, or nullptr.
  engine::ParticleSystem* psGodRay() const;

  GameSharedData* sharedData = nullptr;

 private:
  // The scene, not the camera: the camera may be deleted before this object.
  engine::Scene* scene_ = nullptr;
  int environmentId_ = 0;
  // Instance id of child GOD_RAY_INDEX; looked up each time, since the scene
  // may delete it before this object goes.
  int godRayId_ = 0;
};

}  // namespace tarsel

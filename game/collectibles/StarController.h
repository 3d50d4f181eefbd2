#pragma once

#include <string_view>

#include "game/collectibles/BasePlantController.h"

namespace tarsel {

// An optional collectible: picked (it rises, spins and flies to the HUD's
// star slots) once everything it needs reached it in one physics step, or
// killed by a block that runs into it while it still waits.
class StarController : public BasePlantController {
 public:
  static constexpr std::string_view GO_ENTITY_STAR = "Star";
  static constexpr std::string_view GO_STAR_PARTICLE_DIE = "ParticlesDie";
  static constexpr std::string_view GO_STAR_PARTICLE_IDLE = "ParticlesIdle";
  static constexpr std::string_view GO_STAR_PARTICLE_PICK = "ParticlesPick";
  static constexpr std::string_view GO_STAR_PARTICLE_PICK_FINISH = "ParticlesPickFinish";
  static constexpr std::string_view GO_STAR_PARTICLE_MOVE = "ParticlesMove";
  static constexpr std::string_view GO_STAR_PARTICLE_MOVE_FINISH = "ParticlesMoveFinish";
  // Local height the star rises to, and the four turns it makes (degrees).
  static constexpr float PICK_HEIGHT = 2.0f;
  static constexpr float SPIN_DEGREES = 1440.0f;
  // Pick-up timings, seconds.
  static constexpr float DURATION_PICK_RISE = 1.0f;
  static constexpr float DELAY_PICK_SHRINK = 1.0f;
  static constexpr float DURATION_PICK_SHRINK = 2.0f;
  static constexpr float DURATION_PICK_SPIN = 3.0f;
  static constexpr float DURATION_PICK_FLIGHT = 3.0f;
  // Death timings, seconds.
  static constexpr float DURATION_KILL_SHRINK = 1.0f;
  static constexpr float DURATION_KILL_RISE = 1.0f;
  static constexpr float DURATION_KILL_SPIN = 2.0f;

  explicit StarController(EntityController& entityController);

  // Adds a star to the entity's object; what the entity builder calls for
  // STAR and GAP_STAR entries.
  static StarController* Create(EntityController& entityController);

  void ConfigureEntityPlant(PlantConfigs& configs) override;
  void OnStartGrowAnim() override;
  // Obsidian, stone, wood, ice, fire and absorbers kill a waiting star.
  void onCollisionEnter(engine::Node* other) override;
  void OnKillStar();

  // Tween callbacks of the pick-up and the death.
  void OnCompleteStarPickAnimation();
  void OnCompleteStarPickParticleAnimation();
  void OnCompleteStarTrailAnimation();
  void OnCompleteStarKillAnimation();
  void OnCompleteStarKillParticleAnimation();

  // Fields, in the order the rest of the game knows them.
  engine::Node* particlesDie = nullptr;
  engine::Node* particlesIdle = nullptr;
  engine::Node* particlesPick = nullptr;
  engine::Node* particlesPickFinish = nullptr;
  engine::Node* particlesMove = nullptr;
  engine::Node* particlesMoveFinish = nullptr;

 protected:
  void OnBuilt() override;
};

}  // namespace tarsel

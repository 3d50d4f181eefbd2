#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "game/collectibles/BasePlantController.h"
#include "game/collectibles/PlantFruitGenerator.h"

namespace tarsel {

// The goal of a level: once everything it needs reached it in one physics
// step it grows for 2 s, counting towards the win, and then throws out its
// fruit.
class PlantController : public BasePlantController {
 public:
  static constexpr std::string_view GO_GROW_VFX = "GrowVfx";
  // Tree variants at the end of the list that are too tall for an ice layer.
  static constexpr int32_t NON_FIT_TREE_FOR_ICE_SIZE = 2;
  // Seconds from the start of growth to the fruit.
  static constexpr float GROW_TIME = 2.0f;
  // World units between the top of the tree and the middle of its board.
  static constexpr float BOARD_CLEARANCE = 0.4f;

  explicit PlantController(EntityController& entityController);

  // Adds a plant to the entity's object (which must carry the entity
  // controller `entityController`); what the entity builder calls.
  static PlantController* Create(EntityController& entityController);

  void ConfigureEntityPlant(PlantConfigs& configs) override;
  // Shows one tree variant, never a tall one under ice in the forest and
  // default biomes.
  void ActivateRandomTree();
  void onLateUpdate() override;
  void OnStartGrowAnim() override;
  void OnCompleteGrowAnim() override;

  // The win test: every plant of the level complete (true for none).
  static bool AreAllPlantsComplete(const GameSharedData& sharedData);

  // The variant shown, or nullptr.
  engine::Node* ActiveTree() const;
  // Raises the requirement board clear of the shown tree's top, so no
  // canopy hides a slot.
  void LiftBoardAboveTree();

  // Fields, in the order the rest of the game knows them.
  std::unique_ptr<PlantFruitGenerator> plantFruitGenerator;
  engine::Node* tGrowVfx = nullptr;
  float timeLeftForFruit = GROW_TIME;

 protected:
  void OnBuilt() override;
};

}  // namespace tarsel

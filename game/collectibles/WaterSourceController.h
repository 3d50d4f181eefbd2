#pragma once

#include <memory>
#include <string_view>

#include "game/collectibles/BaseLiquidController.h"
#include "game/level/EntityTypeEnum.h"

namespace tarsel {

class ResourceBoardController;

// The source cell: fixed power, owns the pools of puddles and falls that
// its water can ever need, shows its kind on a board, and grows back by
// itself once nothing stands on it any more.
class WaterSourceController : public BaseLiquidController {
 public:
  static constexpr std::string_view TAG_WATER_SOURCE = "waterSource";
  static constexpr std::string_view NAME_WATER_SOURCE = "waterSource";
  static constexpr std::string_view NAME_PUDDLE = "waterPuddle";
  static constexpr std::string_view NAME_FALL = "waterFall";
  // Height of the board above the source, in units.
  static constexpr float BOARD_HEIGHT = 1.0f;

  explicit WaterSourceController(EntityController& entityController);
  ~WaterSourceController() override;

  void Initialize() override;
  void OnFixedUpdateEnding() override;
  void OnSpawnWithAnimation() override;
  void OnDespawnWithAnimation() override;

  // Fields, in the order the rest of the game knows them.
  bool isSpawnTriggeredManually = false;
  ResourceBoardController* resourceBoardController = nullptr;

 private:
  // Equips one pooled copy as a liquid entity of `type` owned by this source.
  void BuildPiece(engine::Node* piece, std::string_view name, int index, EntityTypeEnum type);

  std::unique_ptr<EntityPoolHelper> puddlePool_;
  std::unique_ptr<EntityPoolHelper> fallPool_;
};

}  // namespace tarsel

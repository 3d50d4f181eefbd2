#pragma once

#include <string_view>

#include "game/profile/PlayerInventory.h"

namespace engine {
class Node;
class OpacityGroup;
}  // namespace engine

namespace tarsel {

class MenuSharedData;
class MenuUiHelper;

// The road map screen: the 3D road map ("RoadMap") with the bars over it on
// the canvas ("MenuMain"): coins, lives, the countdown and the market button
// on top, the settings button below.
class RoadMapMenuUiHelper {
 public:
  static constexpr std::string_view GO_LEVEL_MAP = "RoadMap";
  static constexpr std::string_view GO_MENU_ROADMAP = "MenuMain";
  static constexpr std::string_view GO_MENU_MAIN_TOP_COMPS = "TopComponents";
  static constexpr std::string_view GO_MENU_MAIN_TXT_COINS = "TxtCoins";
  static constexpr std::string_view GO_MENU_MAIN_IMG_LIFE = "IconLife";
  static constexpr std::string_view GO_MENU_MAIN_BOTTOM_COMPS = "BottomComponents";
  static constexpr std::string_view GO_MENU_MAIN_BTN_MARKET = "BtnMarket";
  static constexpr std::string_view GO_MENU_MAIN_BTN_SETTINGS = "BtnSettings";

  RoadMapMenuUiHelper(MenuSharedData* sharedData, MenuUiHelper* menuUiHelper);

  // Shows the bars and the road map, both fading in.
  void Show();
  void UpdateUiWithInventory(const PlayerInventory& inventory);
  const PlayerInventory& Inventory() const { return inventory; }

  MenuSharedData* sharedData = nullptr;
  engine::OpacityGroup* cgMenuRoadmap = nullptr;
  engine::Node* tLevelMap = nullptr;
  engine::Node* tMenuRoadmap = nullptr;
  PlayerInventory inventory;
  engine::Node* tTopComponents = nullptr;
  engine::Node* tBottomComponents = nullptr;
  engine::Node* txtCoins = nullptr;
  engine::Node* tLifeIcon = nullptr;
};

}  // namespace tarsel

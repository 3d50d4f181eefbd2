#pragma once

#include <memory>

#include "game/devtools/DevToolListener.h"

namespace engine {
class Node;
}

namespace tarsel {

class DevToolController;

// The menu scene's developer panel: profile resets, lives, coins, level
// locks, the agreement, test ads and the biome every level is built in.
class MenuDevHelper : public DevToolListener {
 public:
  static constexpr int DEV_ITEM_START_DUMMY_LEVEL = 0;
  static constexpr int DEV_ITEM_LIFE_RESET = 1;
  static constexpr int DEV_ITEM_LIFE_INCREASE = 2;
  static constexpr int DEV_ITEM_LIFE_DECREASE = 3;
  static constexpr int DEV_ITEM_ADD_GOLDS = 4;
  static constexpr int DEV_ITEM_MAX_LEVEL_RESET = 5;
  static constexpr int DEV_ITEM_UNLOCK_ALL_LEVELS = 6;
  static constexpr int DEV_ITEM_RESET_INVENTORY = 7;
  static constexpr int DEV_ITEM_RESET_POLICY = 8;
  static constexpr int DEV_ITEM_SHOW_INTERSTITIAL = 9;
  static constexpr int DEV_ITEM_SHOW_REWARDED = 10;
  static constexpr int DEV_ITEM_EMPTY_INVENTORY = 11;
  static constexpr int DEV_ITEM_RESET_STATS = 12;
  static constexpr int DEV_ITEM_FORCE_BIOME = 13;
  static constexpr int VAL_ADD_GOLDS = 100;
  static constexpr int VAL_RESET_COINS = 50;
  static constexpr int VAL_RESET_HINTS = 3;

  // What the panel asks of the menu scene; its controller answers.
  class Menu {
   public:
    virtual ~Menu() = default;
    // The menu's exit fade, with nothing loaded after it.
    virtual void PlayExitFade() = 0;
    // The life display reads the profile again.
    virtual void ReloadLifeChecker() = 0;
    // The road map's coin counter shows `coins` at once.
    virtual void ShowCoins(int coins) = 0;
  };

  // Makes the panel on `canvas` and fills it.
  MenuDevHelper(engine::Node* canvas, Menu* menuController);
  ~MenuDevHelper() override;
  MenuDevHelper(const MenuDevHelper&) = delete;
  MenuDevHelper& operator=(const MenuDevHelper&) = delete;

  void onDevToolClicked(DevToolItem& devToolItem) override;

  // The default biome folder after `folder` in the developer's cycle forest
  // → desert → dummy → forest, with the entry's new label; false for any
  // other folder, which the entry leaves alone.
  static bool NextForcedBiome(const std::string& folder, std::string& next, std::string& label);

  // Fields, in the order the rest of the game knows them. The panel is null
  // when its template could not be made.
  DevToolController* devToolController = nullptr;
  Menu* menuController = nullptr;

 private:
  void initializeDevTool(engine::Node* canvas);
  // Coins and hints both set, saved, and shown.
  void SetInventory(int coins, int hints);

  std::weak_ptr<void> panelLifetime_;
};

}  // namespace tarsel

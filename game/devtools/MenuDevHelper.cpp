#include "game/devtools/MenuDevHelper.h"

#include <string>

#include "game/Monetize/AdController.h"
#include "game/devtools/DevToolController.h"
#include "game/kit/XConst.h"
#include "game/profile/PlayerController.h"
#include "game/profile/PlayerInventory.h"

namespace tarsel {

MenuDevHelper::MenuDevHelper(engine::Node* canvas, Menu* menu) : menuController(menu) {
  devToolController = DevToolController::getNewInstance(canvas);
  if (devToolController) panelLifetime_ = devToolController->lifetime();
  initializeDevTool(canvas);
}

MenuDevHelper::~MenuDevHelper() {
  if (!panelLifetime_.expired()) devToolController->ForgetListener(this);
}

void MenuDevHelper::initializeDevTool(engine::Node*) {
  if (!devToolController) return;
  struct Entry {
    int id;
    const char* label;
  };
  for (const Entry& e :
       {Entry{DEV_ITEM_RESET_STATS, "Reset Stats"},
        Entry{DEV_ITEM_START_DUMMY_LEVEL, "Start Dummy Level"},
        Entry{DEV_ITEM_LIFE_RESET, "Life Reset"}, Entry{DEV_ITEM_LIFE_INCREASE, "Life Increase"},
        Entry{DEV_ITEM_LIFE_DECREASE, "Life Decrease"}, Entry{DEV_ITEM_ADD_GOLDS, "Add 100 Golds"},
        Entry{DEV_ITEM_MAX_LEVEL_RESET, "Max Level Reset"},
        Entry{DEV_ITEM_UNLOCK_ALL_LEVELS, "Unlock All Levels"},
        Entry{DEV_ITEM_RESET_INVENTORY, "Reset Inventory"},
        Entry{DEV_ITEM_EMPTY_INVENTORY, "Empty Inventory"},
        Entry{DEV_ITEM_RESET_POLICY, "Reset Policy"},
        Entry{DEV_ITEM_SHOW_INTERSTITIAL, "Show Interstitial"},
        Entry{DEV_ITEM_SHOW_REWARDED, "Show Rewarded"},
        Entry{DEV_ITEM_FORCE_BIOME, "ForceBiome:None"}}) {
    devToolController->addNewDevToolItem(
        std::make_unique<DevToolItem>(e.id, e.label, DevToolType::BUTTON, false, this));
  }
}

bool MenuDevHelper::NextForcedBiome(const std::string& folder, std::string& next,
                                    std::string& label) {
  if (folder == XConst::PREFAB_BIOME_FOREST) {
    next = XConst::PREFAB_BIOME_DESERT;
    label = "ForceBiome:Desert";
  } else if (folder == XConst::PREFAB_BIOME_DESERT) {
    next = XConst::PREFAB_BIOME_DUMMY;
    label = "ForceBiome:Dummy";
  } else if (folder == XConst::PREFAB_BIOME_DUMMY) {
    next = XConst::PREFAB_BIOME_FOREST;
    label = "ForceBiome:Forest";
  } else {
    return false;
  }
  return true;
}

void MenuDevHelper::SetInventory(int coins, int hints) {
  PlayerController::GetInstance().SetInventory(PlayerInventory(coins, hints));
  if (menuController) menuController->ShowCoins(coins);
}

void MenuDevHelper::onDevToolClicked(DevToolItem& item) {
  PlayerController& player = PlayerController::GetInstance();
  auto reloadLives = [this] {
    if (menuController) menuController->ReloadLifeChecker();
  };
  switch (item.getItemId()) {
    case DEV_ITEM_RESET_STATS:
      player.ResetStats();
      break;
    case DEV_ITEM_START_DUMMY_LEVEL:
      if (menuController) menuController->PlayExitFade();
      break;
    case DEV_ITEM_LIFE_RESET:
      player.ResetPlayerLife();
      reloadLives();
      break;
    case DEV_ITEM_LIFE_INCREASE:
      player.IncreaseLife();
      reloadLives();
      break;
    case DEV_ITEM_LIFE_DECREASE:
      player.DecreaseLife();
      reloadLives();
      break;
    case DEV_ITEM_ADD_GOLDS: {
      PlayerInventory inventory = player.GetInventory();
      SetInventory(inventory.coins + VAL_ADD_GOLDS, inventory.hints);
      break;
    }
    case DEV_ITEM_MAX_LEVEL_RESET:
      player.ResetLevelProgress();
      break;
    case DEV_ITEM_UNLOCK_ALL_LEVELS:
      player.UnlockLevels();
      break;
    case DEV_ITEM_RESET_INVENTORY:
      SetInventory(VAL_RESET_COINS, VAL_RESET_HINTS);
      reloadLives();
      break;
    case DEV_ITEM_EMPTY_INVENTORY:
      SetInventory(0, 0);
      reloadLives();
      break;
    case DEV_ITEM_RESET_POLICY:
      player.SetPolicyAccepted(false);
      break;
    case DEV_ITEM_SHOW_INTERSTITIAL:
      AdController::GetInstance().ShowInterstitial();
      break;
    case DEV_ITEM_SHOW_REWARDED:
      AdController::GetInstance().ShowRewarded();
      break;
    case DEV_ITEM_FORCE_BIOME: {
      std::string next, label;
      if (NextForcedBiome(XConst::PREFAB_BIOME_DEFAULT, next, label)) {
        XConst::PREFAB_BIOME_DEFAULT = next;
        item.setItemStr(label);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace tarsel

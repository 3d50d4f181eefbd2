#include "game/Scripts/Menu/RoadMapMenuUiHelper.h"

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/OpacityGroup.h"
#include "game/Scripts/Menu/MenuSharedData.h"
#include "game/Scripts/Menu/MenuUiHelper.h"
#include "game/Scripts/Utils/AnimHelper.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/SfxHelper.h"
#include "game/kit/UiExtensions.h"
#include "game/profile/PlayerController.h"

namespace tarsel {

RoadMapMenuUiHelper::RoadMapMenuUiHelper(MenuSharedData* shared, MenuUiHelper* ui)
    : sharedData(shared) {
  engine::Node* canvas = shared ? shared->canvas : nullptr;
  if (canvas) tLevelMap = canvas->scene().find(GO_LEVEL_MAP);
  if (tLevelMap) tLevelMap->setActive(false);
  inventory = PlayerController::GetInstance().GetInventory();
  tMenuRoadmap = VantorUtils::findChildByName(canvas, GO_MENU_ROADMAP);
  if (tMenuRoadmap) {
    cgMenuRoadmap = tMenuRoadmap->getComponent<engine::OpacityGroup>();
    if (!cgMenuRoadmap) cgMenuRoadmap = tMenuRoadmap->addComponent<engine::OpacityGroup>();
    cgMenuRoadmap->alpha = 0;
    tMenuRoadmap->setActive(false);
  }
  tTopComponents = VantorUtils::findChildByName(tMenuRoadmap, GO_MENU_MAIN_TOP_COMPS);
  tBottomComponents = VantorUtils::findChildByName(tMenuRoadmap, GO_MENU_MAIN_BOTTOM_COMPS);
  txtCoins = VantorUtils::findChildByName(tTopComponents, GO_MENU_MAIN_TXT_COINS);
  tLifeIcon = VantorUtils::findChildByName(tTopComponents, GO_MENU_MAIN_IMG_LIFE);
  SfxHelper* sfx = shared ? shared->sfxHelper : nullptr;
  auto click = [sfx] {
    if (sfx) sfx->PlayUiClick();
  };
  if (ui) {
    UiExtensions::SetOnClickListener(
        UiExtensions::FindButton(tTopComponents, GO_MENU_MAIN_BTN_MARKET),
        [ui] { ui->OnClickMarket(); }, click);
    UiExtensions::SetOnClickListener(
        UiExtensions::FindButton(tBottomComponents, GO_MENU_MAIN_BTN_SETTINGS),
        [ui] { ui->OnClickSettings(); }, click);
    // The bar's shop tab opens the market too.
    UiExtensions::SetOnClickListener(
        UiExtensions::FindButton(tBottomComponents, "BtnTabShop"), [ui] { ui->OnClickMarket(); },
        click);
  }
  UpdateUiWithInventory(inventory);
}

void RoadMapMenuUiHelper::Show() {
  if (tMenuRoadmap) tMenuRoadmap->setActive(true);
  AnimHelper::FadeIn(cgMenuRoadmap);
  if (tLevelMap) tLevelMap->setActive(true);
}

void RoadMapMenuUiHelper::UpdateUiWithInventory(const PlayerInventory& inv) {
  inventory = inv;
  UiExtensions::SetText(txtCoins, std::to_string(inventory.coins));
}

}  // namespace tarsel

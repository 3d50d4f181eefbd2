#include "game/Scripts/Menu/LandingMenuUiHelper.h"

#include "engine/platform/Preferences.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/OpacityGroup.h"
#include "game/Scripts/Menu/MenuEnterExitHelper.h"
#include "game/Scripts/Menu/MenuEnvironmentHelper.h"
#include "game/Scripts/Menu/MenuSharedData.h"
#include "game/Scripts/Menu/MenuUiHelper.h"
#include "game/Scripts/Utils/AnimHelper.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/GamePreferences.h"
#include "game/kit/SfxHelper.h"
#include "game/kit/UiExtensions.h"
#include "game/kit/XConst.h"

namespace tarsel {

LandingMenuUiHelper::LandingMenuUiHelper(MenuSharedData* shared, engine::Node* canvas)
    : sharedData(shared) {
  tLanding = VantorUtils::findChildByName(canvas, GO_MENU_LANDING);
  if (tLanding) {
    cgLanding = tLanding->getComponent<engine::OpacityGroup>();
    if (!cgLanding) cgLanding = tLanding->addComponent<engine::OpacityGroup>();
  }
  btnPlay = UiExtensions::FindButton(tLanding, XConst::GO_MENU_BTN_PLAY);
  UiExtensions::SetOnClickListener(btnPlay, [this] {
    if (sharedData && sharedData->sfxHelper) sharedData->sfxHelper->PlayUiClick();
    ShowRoadMap();
  });
}

void LandingMenuUiHelper::UpdateLandingVisibility() {
  if (sharedData && sharedData->isLandingPageActive) {
    if (tLanding) tLanding->setActive(true);
    if (cgLanding) cgLanding->alpha = 0;
    AnimHelper::FadeIn(cgLanding);
    return;
  }
  if (sharedData && sharedData->menuUiHelper) sharedData->menuUiHelper->OnShowMainMenu();
  if (tLanding) tLanding->setActive(false);
}

void LandingMenuUiHelper::ShowRoadMap() {
  if (!sharedData) return;
  // A second tap while the page fades must not start the fades again.
  if (btnPlay) btnPlay->interactable = false;
  GamePreferences::Get().setInt(XConst::KEY_IS_LANDING_PAGE_ACTIVE, 0);
  AnimHelper::FadeOut(cgLanding);
  if (sharedData->menuEnvironmentHelper) sharedData->menuEnvironmentHelper->OnShowRoadmap();
  MenuEnterExitHelper* fades = sharedData->menuEnterExitHelper;
  if (!fades) {
    OnCompleteEnterAnim();
    return;
  }
  fades->fadeInDurationMultiplier = LANDING_EXIT_FADE;
  fades->performExitAnimations([this] { OnCompleteEnterAnim(); });
}

void LandingMenuUiHelper::OnCompleteEnterAnim() {
  if (!sharedData) return;
  if (sharedData->menuUiHelper) sharedData->menuUiHelper->OnShowMainMenu();
  MenuEnterExitHelper* fades = sharedData->menuEnterExitHelper;
  if (!fades) {
    OnAnimationComplete();
    return;
  }
  fades->fadeInDurationMultiplier = 1;
  fades->fadeOutDurationMultiplier = 1;
  fades->performEnterAnimations([this] { OnAnimationComplete(); });
}

void LandingMenuUiHelper::OnAnimationComplete() {
  if (tLanding) tLanding->setActive(false);
}

void LandingMenuUiHelper::SetPlayBtnVisibility(bool visible) {
  if (btnPlay) btnPlay->node()->setActive(visible);
}

}  // namespace tarsel

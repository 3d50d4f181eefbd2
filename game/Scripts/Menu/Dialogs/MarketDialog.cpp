#include "game/Scripts/Menu/Dialogs/MarketDialog.h"

#include <string>

#include "engine/platform/PlatformServices.h"
#include "engine/scene/Node.h"
#include "engine/ui/OpacityGroup.h"
#include "game/Scripts/GameController/Ui/ChildMenuListener.h"
#include "game/Scripts/Menu/Dialogs/MarketUiItem.h"
#include "game/Scripts/Menu/MarketController.h"
#include "game/Scripts/Utils/AnimHelper.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/SfxHelper.h"
#include "game/kit/UiExtensions.h"
#include "game/kit/XConst.h"
#include "game/kit/XStrings.h"

namespace tarsel {

MarketDialog::MarketDialog(engine::Node* dialog, PlayerController& profile,
                           engine::Node* canvasNode, SfxHelper* sfx, ChildMenuListener* host,
                           engine::InAppStore* store)
    : tMenu(dialog),
      childMenuListener(host),
      canvas(canvasNode),
      playerController(&profile),
      sfxHelper(sfx) {
  Init(dialog, store ? *store : engine::PlatformServices::shared().store());
}

// Defined here because the header only declares MarketController and MarketUiItem, and unique_ptr
// needs the complete types to delete them.
MarketDialog::~MarketDialog() = default;

void MarketDialog::Init(engine::Node* dialog, engine::InAppStore& store) {
  MarketController::Host host;
  // The callbacks hold a bare this; they are moved into the controller, which this dialog owns.
  host.closeMarket = [this] {
    if (childMenuListener) childMenuListener->OnClickMenuClose();
  };
  host.showMessage = [this](int id, const std::string& title, const std::string& text,
                            const std::string& button) {
    if (childMenuListener) childMenuListener->OnShowMessageDialog(id, title, text, button);
  };
  host.rowsReady = [this] { OnRowsReady(); };
  market_ = std::make_unique<MarketController>(store, *playerController, std::move(host),
                                               MarketSettings::FromEnvironment());
  if (dialog) {
    canvasGroup = dialog->getComponent<engine::OpacityGroup>();
    if (!canvasGroup) canvasGroup = dialog->addComponent<engine::OpacityGroup>();
    scrollView = VantorUtils::findChildByName(dialog, GO_SCROLL);
    UiExtensions::SetText(VantorUtils::findChildByName(dialog, XConst::TXT_TITLE),
                          std::string(XStrings::MAIN_MENU_TITLE_MARKET));
    UiExtensions::SetOnClickListener(dialog, XConst::GO_MENU_BTN_CLOSE, [this] {
      if (sfxHelper) sfxHelper->PlayUiClick();
      if (childMenuListener) childMenuListener->OnClickMenuClose();
    });
    tMarketContent = VantorUtils::findChildByName(dialog, GO_MENU_MARKET_CONTENT);
    if (tMarketContent) tMarketContent->setActive(false);
  } else {
    // A missing node is only logged: the controller still starts, and OnRowsReady copes with the
    // null content.
    VantorUtils::LogError("MarketDialog: no \"MenuMarket\" object");
  }
  market_->Init();
}

void MarketDialog::OnRowsReady() {
  if (tMarketContent) tMarketContent->setActive(true);
  // Cleared first, so a second report replaces the rows instead of adding to them. Items() has to
  // come in request id order, since the index in this list stands for the id.
  marketMenuUiItems.clear();
  for (const MarketController::Item& item : market_->Items())
    marketMenuUiItems.push_back(
        std::make_unique<MarketUiItem>(*market_, sfxHelper, item.consumableId, item.requestId,
                                       tMarketContent, item.rewardText, item.priceText));
}

// The node is switched on before the fade, as an inactive one would not be drawn.
void MarketDialog::Show() {
  if (!tMenu) return;
  tMenu->setActive(true);
  AnimHelper::FadeIn(canvasGroup);
}

void MarketDialog::Hide() {
  AnimHelper::FadeOut(canvasGroup, [this, alive = alive_.token()] {
    if (!alive.expired() && tMenu) tMenu->setActive(false);
  });
}

}  // namespace tarsel

/*
 * Assembles the HUD's surrounding parts in one constructor and wires them to the rest of the game.
 * Each dialog node the HUD holds is first filled from its template, then wrapped in a dialog
 * object, then handed to the HUD as a pair of show and hide callbacks. The life display and the
 * heart animation are also published in the shared data as plain pointers, while ownership stays
 * here. Parts that need per-frame calls are put on the shared listener list, and the destructor
 * takes them off again before they are freed.
 */
#include "game/Scripts/GameController/Ui/GameUiPanels.h"

#include <vector>

#include "engine/resources/Resources.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/Monetize/AdPlaceholderScreen.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/GameController/Ui/ConfirmExitDialog.h"
#include "game/Scripts/GameController/Ui/GameUiHelper.h"
#include "game/Scripts/GameController/Ui/GameUiHintController.h"
#include "game/Scripts/GameController/Ui/GameUiSettingsController.h"
#include "game/Scripts/Menu/Dialogs/MarketDialog.h"
#include "game/Scripts/Menu/Dialogs/NoLifeDialog.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/kit/UiExtensions.h"
#include "game/profile/LifeGainAnimation.h"
#include "game/profile/PlayerController.h"

namespace tarsel {

// Empty services mean null pointers and an empty clock, so no placeholder ad screen is attached.
GameUiPanels::GameUiPanels(GameUiHelper& hud) : GameUiPanels(hud, Services{}) {}

GameUiPanels::GameUiPanels(GameUiHelper& hud, Services services) : hud_(hud) {
  GameSharedData* shared = hud.sharedData;
  // A missing shared object or a shared object without a profile both fall back to the global
  // profile, so the reference is bound in either case.
  PlayerController& profile = shared && shared->playerController ? *shared->playerController
                                                                 : PlayerController::GetInstance();
  SfxHelper* sfx = shared ? shared->sfxHelper : nullptr;

  // The top bar's life count and countdown, and the hearts that fly to it.
  lifeStatusChecker = std::make_unique<LifeStatusChecker>(hud.tGuiTop, profile, services.clock);
  engine::Node* lifeIcon = VantorUtils::findChildByName(hud.tGuiTop, GO_LIFE_ICON);
  lifeGainAnimation = std::make_unique<LifeGainAnimation>(shared ? shared->mainCamera : nullptr,
                                                          sfx, lifeIcon, true);
  gameUiHintController = std::make_unique<GameUiHintController>(shared, hud.tGuiBottom);
  gameUiSettingsController = std::make_unique<GameUiSettingsController>(&hud, shared, services.ads);

  // Filling comes before the dialog objects are built, so their constructors receive nodes that
  // already hold the template's widgets.
  FillDialog(hud.tConfirmExitDialog, PREFAB_CONFIRM_EXIT_DIALOG);
  FillDialog(hud.tNoLifeDialog, PREFAB_NO_LIFE_DIALOG);
  FillDialog(hud.tMarketDialog, PREFAB_MARKET_DIALOG);
  if (hud.tConfirmExitDialog) {
    confirmExitDialog = std::make_unique<ConfirmExitDialog>(hud.tConfirmExitDialog, shared, &hud);
    // The callbacks capture this and reach the dialog through its member, so the panels object
    // must stay at one address; copying is deleted in the header.
    hud.SetMenuPanel(GameUiHelper::MENU_CONFIRM_EXIT, {[this] { confirmExitDialog->Show(); },
                                                       [this] { confirmExitDialog->Hide(); }});
  }
  if (hud.tNoLifeDialog) {
    noLifeDialog = std::make_unique<NoLifeDialog>(hud.tNoLifeDialog, profile, &hud,
                                                  shared ? &shared->frameListeners : nullptr, sfx,
                                                  services.ads, services.clock);
    hud.SetMenuPanel(GameUiHelper::MENU_NO_LIFE,
                     {[this] { noLifeDialog->Show(); }, [this] { noLifeDialog->Hide(); }});
  }
  if (hud.tMarketDialog) {
    marketDialog = std::make_unique<MarketDialog>(hud.tMarketDialog, profile, hud.canvas, sfx, &hud,
                                                  services.store);
    hud.SetMenuPanel(GameUiHelper::MENU_MARKET,
                     {[this] { marketDialog->Show(); }, [this] { marketDialog->Hide(); }});
  }

  // Borrowed pointers: the destructor clears them when this object goes.
  if (shared) {
    shared->lifeStatusChecker = lifeStatusChecker.get();
    shared->lifeGainAnimation = lifeGainAnimation.get();
  }
  // Has to follow the creation of the no-lives dialog, which is skipped while its pointer is still
  // null.
  RegisterFrameListeners();
  // Only on request: while a placeholder presents an ad it waits for its
  // close button, and a headless run has nobody to press it.
  engine::Node* anchor = hud.canvas ? hud.canvas : (shared ? shared->mainCamera : nullptr);
  // The anchor just supplies the scene: the canvas if there is one, otherwise the main camera.
  // Without an anchor or a provider adScreen stays null.
  if (anchor && services.adsProvider)
    adScreen = AdPlaceholderScreen::Attach(anchor->scene(), *services.adsProvider);
}

// The listener list is given raw pointers, so they are removed in the body, while the members
// still exist; the unique_ptrs free them afterwards. The HUD reference must still be valid at this
// point.
GameUiPanels::~GameUiPanels() {
  GameSharedData* shared = hud_.sharedData;
  if (shared) {
    shared->RemoveFrameListener(lifeStatusChecker.get());
    shared->RemoveFrameListener(lifeGainAnimation.get());
    shared->RemoveFrameListener(gameUiSettingsController.get());
    // Cleared only if the slot still points at this object's part, so a pointer set by someone
    // else in the meantime survives.
    if (shared->lifeStatusChecker == lifeStatusChecker.get()) shared->lifeStatusChecker = nullptr;
    if (shared->lifeGainAnimation == lifeGainAnimation.get()) shared->lifeGainAnimation = nullptr;
  }
}

void GameUiPanels::RegisterFrameListeners() {
  GameSharedData* shared = hud_.sharedData;
  if (!shared) return;
  shared->AddFrameListener(lifeStatusChecker.get());
  shared->AddFrameListener(lifeGainAnimation.get());
  shared->AddFrameListener(gameUiSettingsController.get());
  if (noLifeDialog) noLifeDialog->RegisterFrameListeners();
}

void GameUiPanels::RefreshLifeStatusChecker() {
  if (lifeStatusChecker) lifeStatusChecker->ReloadPlayerLife();
}

void GameUiPanels::OnGainLife() {
  if (lifeGainAnimation) lifeGainAnimation->StartLifeGainAnimation();
}

// Works in place on the dialog node and does nothing if a "Panel" child is already there, so a
// second call on a filled dialog with such a child is harmless.
void GameUiPanels::FillDialog(engine::Node* dialog, std::string_view path) {
  if (!dialog || dialog->findChild("Panel")) return;
  auto* resources = dialog->scene().service<engine::Resources>();
  if (!resources) return;
  // Bare placeholders carry the names the code looks for; the template's
  // real widgets take their place.
  std::vector<engine::Node*> bare;
  for (size_t i = 0; i < dialog->childCount(); ++i) {
    engine::Node* child = dialog->child(i);
    if (child->componentCount() == 0 && child->childCount() == 0) bare.push_back(child);
  }
  // One child with a component or a child of its own is enough to keep the whole dialog as
  // authored: with three children of which two are bare, 2 != 3 returns here. An empty dialog
  // passes, since 0 == 0.
  if (bare.size() != dialog->childCount()) return;
  // Remembered before the template goes in and restored as the last step, so filling a hidden
  // dialog leaves it hidden.
  const bool wasActive = dialog->activeSelf();
  engine::Node* content = resources->instantiate(path, *dialog);
  if (!content) return;
  // The placeholders go only after the template was created, so a failed load leaves the dialog
  // untouched. The list was gathered earlier and holds none of the new content. Destroying at once
  // keeps later lookups by name from finding a placeholder instead of the real widget.
  for (engine::Node* placeholder : bare)
    dialog->scene().destroyImmediate(placeholder);
  UiExtensions::AdoptTemplateContent(dialog, content);
  dialog->setActive(wasActive);
}

}  // namespace tarsel

#include "tools/tarsel-sim/MenuPresser.h"

#include <algorithm>
#include <cmath>

#include "engine/app/HeadlessHost.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/UiSystem.h"
#include "game/SceneHost.h"
#include "game/Scripts/Menu/LandingMenuUiHelper.h"
#include "game/Scripts/Menu/LevelItemScript.h"
#include "game/Scripts/Menu/MenuController.h"
#include "game/Scripts/Menu/MenuEnterExitHelper.h"
#include "game/Scripts/Menu/MenuSharedData.h"
#include "game/Scripts/Menu/MenuUiHelper.h"
#include "game/Scripts/Menu/RoadMapMenuUiHelper.h"
#include "game/profile/PlayerController.h"
#include "tools/tarsel-sim/ShownWidgets.h"

namespace tarsel {
namespace {

bool isMarkerName(const std::string& name) {
  return name.rfind("Level", 0) == 0 && name.size() > 5 &&
         std::isdigit(static_cast<unsigned char>(name[5]));
}

// The node of the dialog on screen; null on the road map or landing page.
engine::Node* topDialog(const MenuUiHelper& ui) {
  switch (ui.currentMenu) {
    case MenuUiHelper::MENU_POLICY:
      return ui.tPolicyDialog;
    case MenuUiHelper::MENU_SETTINGS:
      return ui.tSettings;
    case MenuUiHelper::MENU_LEVEL_INFO:
      return ui.tLevelInfo;
    case MenuUiHelper::MENU_NO_LIFE:
      return ui.tNoLife;
    case MenuUiHelper::MENU_MARKET:
      return ui.tMarket;
    default:
      return nullptr;
  }
}

}  // namespace

MenuController* findMenuController(engine::HeadlessHost& host) {
  engine::Node* scripts = host.scene().find(MenuController::GO_MENU_SCRIPTS);
  return scripts ? scripts->getComponent<MenuController>() : nullptr;
}

void MenuPresser::settle(double maxSeconds) {
  const int loadsBefore = scenes_.loads();
  host_.advanceUntil(
      [&] {
        if (scenes_.loads() != loadsBefore) return true;
        MenuController* menu = findMenuController(host_);
        MenuSharedData* shared = menu ? menu->sharedData.get() : nullptr;
        if (!shared || !shared->menuUiHelper) return false;
        if (shared->GetCurrentState() == MenuSharedData::STATE_OUTRO) return false;
        // The cover fades (landing Play, the reveal) run to their end.
        const float cover =
            shared->menuEnterExitHelper ? shared->menuEnterExitHelper->TransitionAlpha() : 0.0f;
        if (cover > 0.0f) return false;
        const MenuUiHelper& ui = *shared->menuUiHelper;
        if (ui.landingMenuUiHelper && ui.landingMenuUiHelper->tLanding &&
            ui.landingMenuUiHelper->tLanding->activeSelf() &&
            shared->GetCurrentState() == MenuSharedData::STATE_IDLE_ROADMAP)
          return false;
        if (engine::Node* dialog = topDialog(ui)) return shownAlpha(dialog) >= 1.0f;
        if (ui.currentMenu == MenuUiHelper::MENU_MAIN)
          return !ui.imgBlurBg || !ui.imgBlurBg->activeSelf();
        return true;
      },
      maxSeconds);
}

std::optional<std::string> MenuPresser::press(const std::string& name, double maxSeconds) {
  settle(maxSeconds);
  MenuController* menu = findMenuController(host_);
  if (!menu || !menu->sharedData || !menu->sharedData->menuUiHelper)
    return "the menu is not on screen";
  MenuSharedData& shared = *menu->sharedData;
  if (name == "BtnBack") {
    shared.backKeyHeld = true;
    host_.advanceFrames(1);
    if (MenuController* still = findMenuController(host_))
      if (still->sharedData) still->sharedData->backKeyHeld = false;
    settle(maxSeconds);
    return std::nullopt;
  }
  engine::UiSystem& ui = host_.runtime().ui();
  if (name == MenuUiHelper::GO_MENU_BG) {
    engine::Node* bg = shared.menuUiHelper->imgBlurBg;
    if (!bg || !bg->activeInHierarchy()) return "the dimmed background is not on screen";
    // Beside every dialog's panel: the middle of the screen's left edge.
    const engine::Vec2 screen = ui.screenSize();
    host_.tap({screen.x * 0.03f, screen.y * 0.5f});
    settle(maxSeconds);
    return std::nullopt;
  }
  if (isMarkerName(name)) return pressMarker(*menu, name, maxSeconds);
  engine::Button* button = nullptr;
  host_.advanceUntil(
      [&] {
        button = findShownButton(shared.canvas, name);
        return button && button->isInteractable() && shownAlpha(button->node()) >= 1.0f &&
               ui.screenCorners(*button->node());
      },
      maxSeconds);
  if (!button) return "no button '" + name + "' on screen";
  auto corners = ui.screenCorners(*button->node());
  if (!corners) return "button '" + name + "' is not laid out";
  bool clicked = false;
  engine::ListenerHandle probe = button->addClickListener([&clicked] { clicked = true; });
  host_.tap(((*corners)[0] + (*corners)[2]) * 0.5f);
  probe.remove();
  if (!clicked) return "button '" + name + "' did not take the tap";
  settle(maxSeconds);
  return std::nullopt;
}

std::optional<std::string> MenuPresser::pressMarker(MenuController& menu, const std::string& name,
                                                    double maxSeconds) {
  MenuSharedData& shared = *menu.sharedData;
  if (!shared.IsRoadMapShown() || !shared.menuUiHelper->IsCurrentMenuMain())
    return "the road map is not on screen for '" + name + "'";
  engine::Node* marker = host_.scene().find(name);
  engine::Camera* camera = menu.cam;
  if (!marker || !camera) return "no marker '" + name + "' on the road map";
  const engine::Vec2 screen = camera->viewportSize();
  // Drag the map as a player would until the marker sits in the middle band.
  for (int attempt = 0; attempt < 60; ++attempt) {
    const engine::Vec3 at = camera->worldToScreenPoint(marker->position());
    if (at.z > 0 && at.y > screen.y * 0.3f && at.y < screen.y * 0.7f) break;
    const float want = screen.y * 0.5f - at.y;
    const float step = std::clamp(want, -screen.y * 0.35f, screen.y * 0.35f);
    // Dragging up moves the map up: the marker follows the finger.
    const engine::Vec2 from{screen.x * 0.5f, screen.y * 0.5f - step * 0.5f};
    host_.drag(from, from + engine::Vec2{0, step}, 10);
    host_.advanceSeconds(0.05);
  }
  const engine::Vec3 at = camera->worldToScreenPoint(marker->position());
  if (!(at.z > 0 && at.y > 0 && at.y < screen.y && at.x > 0 && at.x < screen.x))
    return "marker '" + name + "' does not come into view";
  const int menuBefore = shared.menuUiHelper->currentMenu;
  host_.tap({at.x, at.y});
  MenuController* still = findMenuController(host_);
  if (!still || !still->sharedData || still->sharedData->menuUiHelper->currentMenu == menuBefore)
    return "marker '" + name + "' did not take the tap";
  settle(maxSeconds);
  return std::nullopt;
}

nlohmann::ordered_json buildMenuReport(engine::HeadlessHost& host, const MenuController& menu) {
  nlohmann::ordered_json report;
  const MenuSharedData* shared = menu.sharedData.get();
  nlohmann::ordered_json stack = nlohmann::ordered_json::array();
  if (shared && shared->menuUiHelper)
    for (std::string_view dialog : shared->menuUiHelper->OpenDialogNames())
      stack.push_back(std::string(dialog));
  report["menuStack"] = std::move(stack);
  static constexpr const char* kStates[] = {"intro", "landing", "roadMap", "dialog", "outro"};
  const int state = shared ? shared->GetCurrentState() : 0;
  report["menuState"] = state >= 0 && state <= 4 ? kStates[state] : "?";
  nlohmann::ordered_json markers = nlohmann::ordered_json::array();
  std::vector<LevelItemScript*> items;
  if (engine::Node* map = host.scene().find(RoadMapMenuUiHelper::GO_LEVEL_MAP))
    items = map->getComponentsInChildren<LevelItemScript>(true);
  std::sort(items.begin(), items.end(),
            [](const LevelItemScript* a, const LevelItemScript* b) { return a->level < b->level; });
  PlayerController& profile = PlayerController::GetInstance();
  for (LevelItemScript* item : items) {
    // What the marker shows once in view, worked out now for markers the
    // camera has not reached.
    if (!item->IsInView()) item->UpdateState();
    markers.push_back({{"level", item->level + 1},
                       {"locked", item->IsLockShown()},
                       {"current", item->IsCurrent()},
                       {"stars", item->ShownStars()}});
  }
  report["roadMap"] = std::move(markers);
  report["profileLevel"] = profile.GetCurrentLevelIndex() + 1;
  report["lives"] = profile.GetPlayerLife().remainingLife;
  report["coins"] = profile.GetInventory().coins;
  return report;
}

}  // namespace tarsel

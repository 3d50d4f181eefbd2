#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/UiSystem.h"
#include "game/GameComponents.h"
#include "game/SceneHost.h"
#include "game/Scripts/Menu/LevelItemScript.h"
#include "game/Scripts/Menu/MenuController.h"
#include "game/Scripts/Menu/MenuSharedData.h"
#include "game/Scripts/Menu/MenuUiHelper.h"
#include "game/kit/GamePreferences.h"
#include "game/kit/XConst.h"
#include "game/level/LevelUtils.h"
#include "game/profile/PlayerController.h"

namespace tarsel::test {

// The menu scene on a fresh profile of its own, played through taps on the
// virtual clock. Each test sets the profile up first, then calls open().
class MenuFixture : public ::testing::Test {
 protected:
  MenuFixture() {
    engine::Log::setQuiet(true);
    char pattern[] = "/tmp/tarsel-menu-XXXXXX";
    if (mkdtemp(pattern)) dir_ = pattern;
    PlayerController::ResetForDataDirectory(dir_);
    registerGameComponents(host.runtime().resources().components());
    previous_ = LevelUtils::SetTextProvider(LevelUtils::FromResources(host.runtime().resources()));
    scenes = std::make_unique<SceneHost>(host.runtime());
    engine::PlatformServices::shared().reachability().setStatus(
        engine::Reachability::Status::ViaLocalArea);
  }
  ~MenuFixture() override {
    host.scene().clear();
    scenes.reset();
    LevelUtils::SetTextProvider(std::move(previous_));
    engine::PlatformServices::shared().reachability().setStatus(
        engine::Reachability::Status::ViaLocalArea);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
    engine::Log::setQuiet(false);
  }

  PlayerController& profile() { return PlayerController::GetInstance(); }
  // A returning player: agreement accepted, no landing page this launch.
  void returning() {
    profile().SetPolicyAccepted(true);
    GamePreferences::Get().setInt(XConst::KEY_IS_LANDING_PAGE_ACTIVE, 0);
  }

  // Loads the menu and lets its first fades run.
  void open(double seconds = 1.5) {
    std::string error;
    ASSERT_TRUE(scenes->load(XConst::SCENE_MAIN_MENU, &error)) << error;
    host.advanceFrames(1);
    ASSERT_NE(menu(), nullptr);
    host.advanceSeconds(seconds);
  }

  MenuController* menu() {
    engine::Node* scripts = host.scene().find(MenuController::GO_MENU_SCRIPTS);
    return scripts ? scripts->getComponent<MenuController>() : nullptr;
  }
  MenuSharedData& shared() { return *menu()->sharedData; }
  MenuUiHelper& ui() { return *shared().menuUiHelper; }
  std::vector<std::string> stack() {
    std::vector<std::string> names;
    for (std::string_view n : ui().OpenDialogNames())
      names.emplace_back(n);
    return names;
  }

  engine::Button* shownButton(engine::Node* node, const std::string& name) {
    if (!node || !node->activeInHierarchy()) return nullptr;
    engine::Button* found = nullptr;
    if (node->name() == name) found = node->getComponent<engine::Button>();
    for (engine::Node* child : node->children())
      if (engine::Button* b = shownButton(child, name)) found = b;
    return found;
  }
  // Taps the front-most shown button of that name at its centre; false when
  // there is none on screen.
  bool tap(const std::string& name) {
    engine::Button* button = shownButton(shared().canvas, name);
    if (!button) return false;
    auto corners = host.runtime().ui().screenCorners(*button->node());
    if (!corners) return false;
    host.tap(((*corners)[0] + (*corners)[2]) * 0.5f);
    host.advanceSeconds(1.2);
    return true;
  }
  // A tap beside every dialog's panel: the dimmed background, if shown.
  void tapBeside() {
    host.tap({20, host.runtime().ui().screenSize().y * 0.5f});
    host.advanceSeconds(1.2);
  }
  void backKey() {
    shared().backKeyHeld = true;
    host.advanceFrames(1);
    shared().backKeyHeld = false;
    host.advanceSeconds(1.2);
  }
  LevelItemScript* marker(int number) {
    engine::Node* node = host.scene().find("Level" + std::to_string(number));
    return node ? node->getComponent<LevelItemScript>() : nullptr;
  }
  // Taps a marker where the camera shows it (it must be in view).
  bool tapMarker(int number) {
    LevelItemScript* item = marker(number);
    if (!item || !menu()->cam) return false;
    const engine::Vec3 at = menu()->cam->worldToScreenPoint(item->node()->position());
    host.tap({at.x, at.y});
    host.advanceSeconds(1.2);
    return true;
  }

  engine::HeadlessHost host;
  std::unique_ptr<SceneHost> scenes;

 private:
  std::string dir_;
  LevelUtils::TextProvider previous_;
};

}  // namespace tarsel::test

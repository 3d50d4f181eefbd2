/*
 * Gives HUD tests a game scene whose widgets, ads, store and clock are all local. The constructor
 * adds the widgets to nodes that the base fixture made, StartLevel() starts the level and replaces
 * the panels with ones bound to the local services, and Play() or Pump() then moves time on. Tests
 * act through Click() and read back through TextOf() and Coins(). Lives and coins live in the
 * PlayerController singleton, outside the scene.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/AdsProvider.h"
#include "engine/platform/InAppStore.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/Monetize/AdController.h"
#include "game/Scripts/GameController/Ui/GameUiHelper.h"
#include "game/Scripts/GameController/Ui/GameUiPanels.h"
#include "tests/game/GameController/GameSceneFixture.h"

namespace tarsel::testing_hud {

using testing_game::GameSceneFixture;

// The code-built game scene with the widgets of the life display, the hint
// and settings buttons and the three dialogs, scene tweens, and local ads
// and store on their own clock. Start() builds the HUD; then the panels are
// rebuilt on the local services and the fixed profile clock.
class HudFixture : public GameSceneFixture {
 protected:
  // Milliseconds since the epoch: a fixed "now" the life checkers read.
  static constexpr int64_t kNow = 1'700'000'000'000;
  // In milliseconds like kNow, so kNow - 10 * kMinute is ten minutes ago.
  static constexpr int64_t kMinute = 60'000;

  HudFixture() {
    // The scene belongs to the base class and `tweens` to this one, so the manager is already
    // built here but is destroyed before the scene.
    scene.setService(&tweens);
    engine::Node* top = scene.find("GuiTop");
    // These names are the keys by which Find(), TextOf() and Click() reach the widgets; a renamed
    // node has to be renamed in the tests too.
    for (const char* name : {"TxtLifeCount", "TxtNextLife"})
      top->createChild(name)->addComponent<engine::Text>();
    top->createChild("IconLife");
    engine::Node* bottom = scene.find("GuiBottom");
    bottom->addComponent<engine::UiRect>()->anchoredPosition = {0, 24};
    bottom->createChild("BtnHint")->addComponent<engine::Image>();
    engine::Node* area = scene.find("Canvas")->createChild("SettingsArea");
    for (const char* name : {"BtnSettings", "BtnBackgroundMusic", "BtnSound", "BtnExit"}) {
      engine::Node* b = area->createChild(name);
      b->addComponent<engine::Button>();
      b->createChild("Icon")->addComponent<engine::Image>();
    }
    // The settings button's flip, as the scene authors it.
    engine::TweenAnimationDef flip;
    // Squeezes the button's width from full to nothing in 0.12 s and leaves its height alone. With
    // autoPlay off it waits to be started.
    flip.type = engine::TweenAnimationType::Scale;
    flip.hasFrom = true;
    flip.from = {1, 1, 1};
    flip.to = {0, 1, 1};
    flip.duration = 0.12f;
    flip.autoPlay = false;
    area->findChild("BtnSettings")->addComponent<engine::TweenAnimation>(flip);
    engine::Node* dialogs = scene.find("Dialogs");
    engine::Node* exit = dialogs->createChild("DialogConfirmExit");
    for (const char* name : {"BtnConfirmExit", "BtnContinueGame", "BtnClose"})
      exit->createChild(name)->addComponent<engine::Button>();
    exit->createChild("TxtTitle")->addComponent<engine::Text>();
    exit->createChild("HeartPenalty")->addComponent<engine::Image>();
    engine::Node* noLife = dialogs->createChild("MenuNoLife");
    for (const char* name : {"BtnWatchVideo", "BtnBuyLife", "BtnClose"})
      noLife->createChild(name)->addComponent<engine::Button>();
    for (const char* name :
         {"TxtTitle", "TxtLifeCount", "TxtNextLife", "TxtBuyLifeAmount", "TxtBuyCoins"})
      noLife->createChild(name)->addComponent<engine::Text>();
    noLife->createChild("ImgAdInfoContainer")->createChild("TxtInfo")->addComponent<engine::Text>();
    engine::Node* market = dialogs->createChild("MenuMarket");
    market->createChild("BtnClose")->addComponent<engine::Button>();
    engine::Node* content = market->createChild("Scroll View")->createChild("Content");
    // The rows Item0 to Item5 repeat the same child names, so a lookup has to start at the row:
    // Click("Item2", "BtnBuy") rather than at the menu.
    for (int k = 0; k < 6; ++k) {
      engine::Node* row = content->createChild("Item" + std::to_string(k));
      row->createChild("TxtReward")->addComponent<engine::Text>();
      row->createChild("BtnBuy")->addComponent<engine::Button>();
      row->createChild("TxtPrice")->addComponent<engine::Text>();
    }
    engine::Node* anim = scene.find("MainCamera")->createChild("LifeGainAnim");
    for (const char* name : {"HeartPoof", "LifeGainTarget"})
      anim->createChild(name);
    for (int i = 0; i < 5; ++i)
      anim->createChild("IconLife" + std::to_string(i));
  }

  // The HUD goes first, while the local services it uses still exist.
  ~HudFixture() override { scene.clear(); }

  // The level scene with `level` (0-based) current and reached.
  void StartLevel(int level) {
    // The level has to be set before Start(), which builds the level from it.
    SetLevel(level, testing_game::LevelText(4, testing_game::Stars(1)));
    Start();
    GameUiPanels::Services services;
    services.ads = &adController;
    services.adsProvider = &ads;
    services.store = &store;
    // Reads `now` through `this` at each call, so a test that changes `now` moves the panels'
    // clock without rebuilding them.
    services.clock = [this] { return now; };
    // Destroys the old panels before the new ones are built. Assignment alone would construct the
    // new set first, and for a moment two sets would exist on the same widgets.
    hud().gameUiPanels.reset();
    hud().gameUiPanels = std::make_unique<GameUiPanels>(hud(), services);
    // The store answers at once on the local clock.
    Pump(1);
  }

  // Frames of 0.05 s with the platform pumped along.
  void Play(double seconds) {
    // Rounded to whole frames: 1.2 s gives 24. The frame comes before the pump, so what the
    // platform delivers is seen by the scene in the next frame.
    for (int i = 0; i < static_cast<int>(seconds * 20 + 0.5); ++i) {
      Frame(0.05f);
      platform.pump(0.05);
    }
  }
  // Moves the platform's time alone: no frame runs and no tween advances, which suits waiting for
  // a store or ad answer.
  void Pump(double seconds) { platform.pump(seconds); }

  // Ties the tweens to the scene's scheduled step: the base work runs first, then the tweens move
  // by the same dt.
  void runScheduled(float dt) override {
    GameSceneFixture::runScheduled(dt);
    tweens.advance(dt);
  }

  GameUiHelper& hud() { return *shared().gameUiHelper; }
  GameUiPanels& panels() { return *hud().gameUiPanels; }
  // `parent` must name an existing node, as the search starts from it directly. TextOf() and
  // Click() further need the found node to carry a Text or a Button.
  engine::Node* Find(const char* parent, const char* name) {
    return scene.find(parent)->findDescendant(name);
  }
  std::string TextOf(const char* parent, const char* name) {
    return Find(parent, name)->getComponent<engine::Text>()->text;
  }
  bool Click(const char* parent, const char* name) {
    return Find(parent, name)->getComponent<engine::Button>()->click();
  }
  // Replaces the whole PlayerLife record, leaving its other fields at their defaults.
  // `countdownStart` is in milliseconds on the same scale as `now`.
  static void SetLives(int lives, int64_t countdownStart) {
    PlayerLife life;
    life.remainingLife = lives;
    life.lastLifeConsumptionDate = countdownStart;
    PlayerController::GetInstance().UpdatePlayerLife(life);
  }
  // Changes the coins in the current inventory and stores it back, so the other items are kept.
  static void SetCoins(int coins) {
    PlayerInventory inventory = PlayerController::GetInstance().GetInventory();
    inventory.coins = coins;
    PlayerController::GetInstance().SetInventory(inventory);
  }
  static int Coins() { return PlayerController::GetInstance().GetInventory().coins; }

  // The order of these members matters: `ads` and `store` are built on `platform`, and
  // `adController` on `ads`, so each must come after what it uses. Destruction runs the other way
  // round.
  engine::TweenManager tweens{scene};
  int64_t now = kNow;
  engine::PlatformEvents platform;
  engine::AdsProvider ads{platform};
  engine::InAppStore store{platform};
  AdController adController{ads, AdSettings{}};
};

}  // namespace tarsel::testing_hud

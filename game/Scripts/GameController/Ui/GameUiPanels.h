#pragma once

#include <memory>
#include <string_view>

#include "game/profile/LifeStatusChecker.h"

namespace engine {
class AdsProvider;
class InAppStore;
class Node;
}  // namespace engine

namespace tarsel {

class AdController;
class AdPlaceholderScreen;
class ConfirmExitDialog;
class GameUiHelper;
class GameUiHintController;
class GameUiSettingsController;
class LifeGainAnimation;
class MarketDialog;
class NoLifeDialog;

// The HUD's parts around the board that are not counters: the life
// display with its heart animation, the hint button, the settings fan, the
// exit confirmation, the no-lives and market dialogs (each registered with
// the HUD's dialog stack) and, on request, the placeholder ad screen. Built once with
// the HUD; none of it holds level state, so a reload keeps it.
class GameUiPanels {
 public:
  static constexpr std::string_view PREFAB_CONFIRM_EXIT_DIALOG =
      "_TarselContent/XPrefabs/Ui/DialogConfirmExit";
  static constexpr std::string_view PREFAB_NO_LIFE_DIALOG = "_TarselContent/XPrefabs/Ui/MenuNoLife";
  static constexpr std::string_view PREFAB_MARKET_DIALOG = "_TarselContent/XPrefabs/Ui/MenuMarket";
  static constexpr std::string_view GO_LIFE_ICON = "IconLife";

  // What the parts use; null ones are the game's own (the shared platform).
  struct Services {
    AdController* ads = nullptr;
    // Given: the placeholder ad screen presents this service's ads. None by
    // default, so headless runs keep ads that close by themselves.
    engine::AdsProvider* adsProvider = nullptr;
    engine::InAppStore* store = nullptr;
    // Milliseconds since the epoch for the life checkers; empty: system clock.
    LifeStatusChecker::Clock clock;
  };

  explicit GameUiPanels(GameUiHelper& hud);
  GameUiPanels(GameUiHelper& hud, Services services);
  ~GameUiPanels();
  GameUiPanels(const GameUiPanels&) = delete;
  GameUiPanels& operator=(const GameUiPanels&) = delete;

  // Adds the life checkers, the heart animation, the settings controller and
  // the no-lives dialog to the play state's listeners (each once). The HUD
  // calls it from every InitUi, since a rebuilt level starts a new list.
  void RegisterFrameListeners();

  // The HUD's ChildMenuListener calls, forwarded here.
  void RefreshLifeStatusChecker();
  void OnGainLife();

  // A dialog object that holds only bare placeholders (or nothing) gets the
  // template's widgets; an object authored in place is kept as it is.
  static void FillDialog(engine::Node* dialog, std::string_view path);

  std::unique_ptr<LifeStatusChecker> lifeStatusChecker;
  std::unique_ptr<LifeGainAnimation> lifeGainAnimation;
  std::unique_ptr<GameUiHintController> gameUiHintController;
  std::unique_ptr<GameUiSettingsController> gameUiSettingsController;
  std::unique_ptr<ConfirmExitDialog> confirmExitDialog;
  std::unique_ptr<NoLifeDialog> noLifeDialog;
  std::unique_ptr<MarketDialog> marketDialog;
  AdPlaceholderScreen* adScreen = nullptr;

 private:
  GameUiHelper& hud_;
};

}  // namespace tarsel

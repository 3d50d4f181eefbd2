#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/Monetize/AdProviderResultListener.h"
#include "game/profile/LifeStatusChecker.h"

#include "engine/core/Liveness.h"

namespace engine {
class Button;
class Node;
class OpacityGroup;
class Text;
class TweenAnimation;
}  // namespace engine

namespace tarsel {

class AdController;
class ChildMenuListener;
class FrameListenerList;
class GameSharedData;
class PlayerController;
class SfxHelper;

// Out of lives: buy a full set for coins, or watch a rewarded video that
// brings the next life 10 minutes closer. It shows the life count and the
// countdown through a checker of its own, active only while it is shown.
// Ad results arrive from the ads service's callbacks; the dialog only
// queues its info text and writes it at its next physics step.
class NoLifeDialog : public AdProviderResultListener {
 public:
  static constexpr std::string_view BTN_WATCH_VIDEO = "BtnWatchVideo";
  static constexpr std::string_view GO_BTN_LIFE_BUY = "BtnBuyLife";
  static constexpr std::string_view TXT_INFO = "TxtInfo";
  static constexpr std::string_view AD_INFO_CONTAINER = "ImgAdInfoContainer";
  static constexpr std::string_view GO_TXT_LIFE_AMOUNT = "TxtBuyLifeAmount";
  static constexpr std::string_view GO_TXT_COIN_AMOUNT = "TxtBuyCoins";

  // Any scene: `frameListeners` gets the dialog's checker and then the
  // dialog. `ads` null: the game's AdController. An empty clock is the
  // system clock.
  NoLifeDialog(engine::Node* tNoLifeDialog, PlayerController& playerController,
               ChildMenuListener* childMenuListener, FrameListenerList* frameListeners,
               SfxHelper* sfx, AdController* ads = nullptr, LifeStatusChecker::Clock clock = {});
  // The level scene's: profile, listeners and sounds of the play state.
  NoLifeDialog(engine::Node* tNoLifeDialog, GameSharedData* sharedData,
               ChildMenuListener* childMenuListener, AdController* ads = nullptr,
               LifeStatusChecker::Clock clock = {});
  ~NoLifeDialog() override;
  NoLifeDialog(const NoLifeDialog&) = delete;
  NoLifeDialog& operator=(const NoLifeDialog&) = delete;

  // Its checker and then itself into the listener list given at
  // construction (each once); a rebuilt level's empty list needs it again.
  void RegisterFrameListeners();
  void Show();
  void Hide();
  void SetButtonsAvailability(bool available);
  // Queued; written by the next physics step.
  void ShowInfo(std::string_view text);
  void OnWatchVideoClicked();
  void OnClickBuyLife();

  void onFixedUpdate() override;
  void OnAdLoadFailed(const std::string& errorMessage, AdType adtype) override;
  void OnAdLoaded(AdType adType) override;
  void OnAdRewarded(AdType adType) override;

  engine::Node* tNoLifeDialog = nullptr;
  engine::OpacityGroup* canvasGroup = nullptr;
  engine::OpacityGroup* cgAdInfoContainer = nullptr;
  // The bubble's designer tween (a fade); null when content has none.
  engine::TweenAnimation* animAdInfo = nullptr;
  engine::Text* txtInfoMessage = nullptr;
  engine::Button* btnWatchVideo = nullptr;
  engine::Button* btnLifeBuy = nullptr;
  PlayerController* playerController = nullptr;
  ChildMenuListener* childMenuListener = nullptr;
  AdController* adController = nullptr;
  std::unique_ptr<LifeStatusChecker> lifeStatusChecker;
  std::string infoText;
  bool playInfoAnim = false;

 private:
  void Init(SfxHelper* sfx, LifeStatusChecker::Clock clock);
  void PlayClick();

  SfxHelper* sfx_ = nullptr;
  FrameListenerList* frameListeners_ = nullptr;
  engine::Liveness alive_;
};

}  // namespace tarsel

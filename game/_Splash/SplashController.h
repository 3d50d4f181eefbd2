#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Liveness.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "game/Scripts/Network/InitResponse.h"

namespace engine {
class Image;
class Node;
class OpacityGroup;
class UrlOpener;
}  // namespace engine

namespace tarsel {

class UpdateDialog;

// The first scene: shows for at least 2 s while it asks the game's web
// service whether this build may run, stores the answer, and then fades over
// to the menu. An update the service requires keeps the player here; any
// failure of the request simply lets the game start.
class SplashController : public engine::Behaviour {
 public:
  static constexpr std::string_view GO_CANVAS = "Canvas";
  static constexpr std::string_view GO_TRANSITION_LAYER_BLACK = "TransitionLayerBlack";
  static constexpr std::string_view GO_TRANSITION_LAYER_WHITE = "TransitionLayerWhite";
  static constexpr std::string_view GO_BLACK_BG = "ImgBlackBg";
  static constexpr std::string_view GO_DIALOG_UPDATE = "DialogUpdate";
  // Seconds the splash shows at least.
  static constexpr float SPLASH_MIN_DURATION = 2.0f;

  // The store page, from TARSEL_STORE_URL when that is an http(s) address.
  static std::string StoreUrlFromEnvironment();

  SplashController();
  ~SplashController() override;

  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;

  void OnSuccess(const InitResponse& response);
  void OnError(const std::optional<InitResponse>& response);
  void SaveInitResponse(const InitResponse& response);
  void ShowSoftUpdateDialog();
  void ShowForceUpdateDialog();
  void FadeInBlackBg();
  void PerformSplashExit();
  // Asks the host for the menu scene.
  void LoadNextScene();

  engine::Image* imgBlackBg = nullptr;
  engine::Node* tUpdateDialog = nullptr;
  engine::OpacityGroup* cgTransitionLayerBlack = nullptr;
  engine::OpacityGroup* cgTransitionLayerWhite = nullptr;
  std::unique_ptr<UpdateDialog> updateDialog;
  engine::Color imgBlackBgInitialColor{0, 0, 0, 0};
  float timeLeftToStart = SPLASH_MIN_DURATION;
  bool useBlackTransition = false;
  bool loadNextScene = false;

  // Where the store page opens; the platform's opener unless a host or a
  // test sets another before the scene starts.
  engine::UrlOpener* urlOpener = nullptr;

  // What the request came to, for the headless report: the answer's status
  // code, or that it failed.
  std::optional<int> receivedStatusCode;
  bool requestFailed = false;
  bool exitStarted = false;
  // The scene asked for once the exit fade is over; empty before.
  std::string requestedScene;

 private:
  void FadeImageAlpha(float to, float duration, bool hideAtEnd);

  engine::Liveness alive_;
};

}  // namespace tarsel

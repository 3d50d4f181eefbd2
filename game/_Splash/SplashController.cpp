#include "game/_Splash/SplashController.h"

#include <utility>

#include "engine/platform/PlatformServices.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "engine/time/Scheduler.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/OpacityGroup.h"
#include "game/Scripts/Network/NetworkController.h"
#include "game/Scripts/Network/StatusCode.h"
#include "game/Scripts/Utils/AnimHelper.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/_Splash/UpdateDialog.h"
#include "game/kit/FileController.h"
#include "game/kit/GamePreferences.h"
#include "game/kit/SceneSwitcher.h"
#include "game/kit/XConst.h"

namespace tarsel {

namespace {

engine::OpacityGroup* opacityOf(engine::Node* node) {
  if (!node) return nullptr;
  auto* group = node->getComponent<engine::OpacityGroup>();
  return group ? group : node->addComponent<engine::OpacityGroup>();
}

}  // namespace

std::string SplashController::StoreUrlFromEnvironment() {
  if (auto set = engine::environmentText(engine::systemEnvironment(), "TARSEL_STORE_URL")) {
    if (engine::UrlOpener::isOpenable(*set)) return *set;
    VantorUtils::LogWarning("TARSEL_STORE_URL is not an http(s) address; using the default");
  }
  return std::string(XConst::ANDROID_STORE_URL);
}

SplashController::SplashController() = default;
SplashController::~SplashController() = default;

void SplashController::onStart() {
  // The next menu entry shows the landing page.
  GamePreferences::Get().setInt(XConst::KEY_IS_LANDING_PAGE_ACTIVE, 1);

  const engine::Liveness::Token alive = alive_.token();
  NetworkController::GetInstance().SendInitRequest(
      [this, alive](const InitResponse& response) {
        if (!alive.expired()) OnSuccess(response);
      },
      [this, alive](const std::optional<InitResponse>& response) {
        if (!alive.expired()) OnError(response);
      });
  loadNextScene = false;

  engine::Node* canvas = scene().find(GO_CANVAS);
  engine::Node* blackBg = VantorUtils::findChildByName(canvas, GO_BLACK_BG);
  imgBlackBg = blackBg ? blackBg->getComponent<engine::Image>() : nullptr;
  tUpdateDialog = VantorUtils::findChildByName(canvas, GO_DIALOG_UPDATE);
  cgTransitionLayerBlack =
      opacityOf(VantorUtils::findChildByName(canvas, GO_TRANSITION_LAYER_BLACK));
  cgTransitionLayerWhite =
      opacityOf(VantorUtils::findChildByName(canvas, GO_TRANSITION_LAYER_WHITE));
  if (!urlOpener) urlOpener = &engine::PlatformServices::shared().urls();
  updateDialog =
      std::make_unique<UpdateDialog>(tUpdateDialog, urlOpener, StoreUrlFromEnvironment());
  if (imgBlackBg) {
    imgBlackBgInitialColor = imgBlackBg->color;
    imgBlackBgInitialColor.a = 0;
  }

  if (cgTransitionLayerBlack) {
    engine::Node* layer = cgTransitionLayerBlack->node();
    layer->setActive(true);
    cgTransitionLayerBlack->alpha = 1;
    AnimHelper::FadeOut(cgTransitionLayerBlack, [layer, alive] {
      if (!alive.expired()) layer->setActive(false);
    });
  }
}

void SplashController::onUpdate() {
  auto* clock = scene().service<engine::Clock>();
  timeLeftToStart -= clock ? clock->deltaTime() : 0;
  if (timeLeftToStart <= 0 && loadNextScene) PerformSplashExit();
}

void SplashController::onDestroy() {
  if (auto* scheduler = scene().service<engine::Scheduler>()) scheduler->cancelAll(this);
}

void SplashController::OnSuccess(const InitResponse& response) {
  VantorUtils::Log("init response");
  receivedStatusCode = response.statusCode;
  switch (response.statusCode) {
    case StatusCode::FORCE_UPDATE:
      VantorUtils::Log("force update");
      SaveInitResponse(response);
      ShowForceUpdateDialog();
      break;
    case StatusCode::SOFT_UPDATE:
      VantorUtils::Log("soft update");
      SaveInitResponse(response);
      ShowSoftUpdateDialog();
      break;
    case StatusCode::NOT_FOUND:
      VantorUtils::Log("Not found error");
      loadNextScene = true;
      break;
    case StatusCode::SUCCESS:
      VantorUtils::Log("init success");
      SaveInitResponse(response);
      loadNextScene = true;
      break;
    default:
      loadNextScene = true;
      break;
  }
}

void SplashController::OnError(const std::optional<InitResponse>&) {
  VantorUtils::Log("OnError");
  requestFailed = true;
  // Nothing is stored: the answer of the last successful run stays.
  loadNextScene = true;
}

void SplashController::SaveInitResponse(const InitResponse& response) {
  FileController::Write(XConst::KEY_INIT_RESPONSE, response);
}

void SplashController::ShowSoftUpdateDialog() {
  FadeInBlackBg();
  if (updateDialog) updateDialog->ShowSoftUpdate([this] { PerformSplashExit(); });
}

void SplashController::ShowForceUpdateDialog() {
  FadeInBlackBg();
  if (updateDialog) updateDialog->ShowForceUpdateDialog();
}

void SplashController::FadeImageAlpha(float to, float duration, bool hideAtEnd) {
  if (!imgBlackBg) return;
  engine::Image* image = imgBlackBg;
  auto* tweens = scene().service<engine::TweenManager>();
  if (!tweens) {
    image->color.a = to;
    if (hideAtEnd) image->node()->setActive(false);
    return;
  }
  tweens->kill(image);
  const engine::Liveness::Token alive = alive_.token();
  tweens
      ->valueFrom(
          image, [image] { return image->color.a; }, to, duration,
          [image](float a) { image->color.a = a; })
      .setUnscaledTime()
      .linkTo(*image->node())
      .onComplete([image, hideAtEnd, alive] {
        if (hideAtEnd && !alive.expired()) image->node()->setActive(false);
      });
}

void SplashController::FadeInBlackBg() {
  if (!imgBlackBg) return;
  imgBlackBg->node()->setActive(true);
  imgBlackBg->color = imgBlackBgInitialColor;
  FadeImageAlpha(1, AnimHelper::FADE_IN_DURATION, false);
}

void SplashController::PerformSplashExit() {
  if (exitStarted) return;
  // Runs once, whether the countdown or the soft dialog's close got here.
  loadNextScene = false;
  exitStarted = true;
  engine::OpacityGroup* layer =
      useBlackTransition ? cgTransitionLayerBlack : cgTransitionLayerWhite;
  if (layer) {
    layer->node()->setActive(true);
    AnimHelper::FadeIn(layer);
  }
  FadeImageAlpha(0, AnimHelper::FADE_OUT_DURATION, true);
  const float delay = AnimHelper::FADE_IN_DELAY + AnimHelper::FADE_IN_DURATION;
  if (auto* scheduler = scene().service<engine::Scheduler>()) {
    scheduler->invoke(this, "LoadNextScene", delay, [this] { LoadNextScene(); });
  } else {
    LoadNextScene();
  }
}

void SplashController::LoadNextScene() {
  requestedScene = std::string(XConst::SCENE_MAIN_MENU);
  if (auto* switcher = scene().service<SceneSwitcher>()) switcher->request(requestedScene);
}

}  // namespace tarsel

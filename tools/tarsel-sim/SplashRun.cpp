#include "tools/tarsel-sim/SplashRun.h"

#include <cstdio>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/app/HeadlessHost.h"
#include "engine/app/NetworkPacer.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/OpacityGroup.h"
#include "engine/ui/UiSystem.h"
#include "game/Monetize/AdController.h"
#include "game/SceneHost.h"
#include "game/_Splash/SplashController.h"
#include "game/_Splash/UpdateDialog.h"
#include "game/kit/FileController.h"
#include "game/kit/GamePreferences.h"
#include "game/kit/XConst.h"

namespace tarsel {

namespace {

constexpr int kExitPressFailed = 3;

const char* dialogName(int kind) {
  switch (kind) {
    case UpdateDialog::KIND_SOFT:
      return "soft";
    case UpdateDialog::KIND_FORCE:
      return "force";
    default:
      return nullptr;
  }
}

// The button, once the dialog holding it has faded in.
engine::Button* shownButton(engine::Scene& scene, const std::string& name) {
  engine::Node* dialog = scene.find(SplashController::GO_DIALOG_UPDATE);
  engine::Node* node = scene.find(name);
  auto* group = dialog ? dialog->getComponent<engine::OpacityGroup>() : nullptr;
  if (!node || !node->activeInHierarchy() || (group && group->alpha < 1)) return nullptr;
  return node->getComponent<engine::Button>();
}

nlohmann::ordered_json orNull(const std::optional<std::string>& text) {
  return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json();
}

}  // namespace

int RunSplash(engine::HeadlessHost& host, double seconds, const std::vector<std::string>& presses) {
  SceneHost scenes(host.runtime());
  std::string error;
  if (!scenes.load(XConst::SCENE_SPLASH, &error)) {
    std::fprintf(stderr, "tarsel-sim: %s\n", error.c_str());
    return 2;
  }
  engine::Node* node = host.scene().find("SplashController");
  SplashController* splash = node ? node->getComponent<SplashController>() : nullptr;
  if (!splash) {
    std::fprintf(stderr, "tarsel-sim: the splash scene has no SplashController\n");
    return 2;
  }
  // Addresses are recorded for the report, never handed to a browser.
  engine::UrlOpener store{engine::UrlOpener::Options{}};
  splash->urlOpener = &store;

  // What the splash came to, taken before the next scene replaces it.
  nlohmann::ordered_json splashReport;
  std::optional<double> leftAt;
  auto describe = [&] {
    if (splash->receivedStatusCode) {
      splashReport["statusCode"] = *splash->receivedStatusCode;
    } else {
      splashReport["error"] = splash->requestFailed ? "the init request failed" : "no answer yet";
    }
    const char* dialog =
        splash->updateDialog ? dialogName(splash->updateDialog->shownKind()) : nullptr;
    splashReport["dialog"] = dialog ? nlohmann::ordered_json(dialog) : nlohmann::ordered_json();
    splashReport["storeOpened"] =
        orNull(store.opened().empty() ? std::nullopt : std::optional(store.opened()[0]));
    splashReport["leftAfterSeconds"] =
        leftAt ? nlohmann::ordered_json(*leftAt) : nlohmann::ordered_json();
  };
  scenes.setOnLeaving([&](const std::string& from, const std::string&) {
    if (from != XConst::SCENE_SPLASH || !splash) return;
    leftAt = host.elapsedSeconds();
    describe();
    splash = nullptr;
  });

  engine::NetworkPacer pacer(host, engine::PlatformServices::shared());
  auto left = [&] { return splash == nullptr; };
  int status = 0;
  for (const std::string& name : presses) {
    engine::Button* button = nullptr;
    pacer.runUntil([&] { return left() || (button = shownButton(host.scene(), name)); }, seconds);
    auto corners =
        button && !left() ? host.runtime().ui().screenCorners(*button->node()) : std::nullopt;
    if (!corners) {
      std::fprintf(stderr, "tarsel-sim: --then '%s': no such button on screen\n", name.c_str());
      status = kExitPressFailed;
      break;
    }
    host.tap(((*corners)[0] + (*corners)[2]) * 0.5f);
  }
  if (status == 0) pacer.runUntil(left, seconds);
  if (splash) {
    describe();
  } else {
    host.advanceFrames(1);  // the next scene starts
  }

  nlohmann::ordered_json report;
  report["scene"] = scenes.current();
  report["simSeconds"] = host.elapsedSeconds();
  report["splash"] = splashReport;
  if (auto stored = FileController::Read<InitResponse>(XConst::KEY_INIT_RESPONSE)) {
    report["storedInitResponse"] = {{"statusCode", stored->statusCode},
                                    {"isAdEnabled", stored->isAdEnabled}};
  } else {
    report["storedInitResponse"] = nullptr;
  }
  report["landingPage"] = GamePreferences::Get().getInt(XConst::KEY_IS_LANDING_PAGE_ACTIVE, 0);
  // The menu copies the stored answer's switch into the ad controller.
  report["adsEnabled"] = AdController::GetInstance().IsAdsEnabled();
  std::printf("%s\n", report.dump(2).c_str());
  host.scene().clear();
  return status;
}

}  // namespace tarsel

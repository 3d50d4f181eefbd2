#include "game/GameWindow.h"

#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/app/NetworkPacer.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Preferences.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Camera.h"
#include "game/GameComponents.h"
#include "game/Monetize/AdPlaceholderScreen.h"
#include "game/SceneHost.h"
#include "game/Scripts/GameController/GameController.h"
#include "game/Scripts/GameController/GameSharedData.h"
#include "game/Scripts/GameController/Ui/GameUiHelper.h"
#include "game/Scripts/Menu/MarketSettings.h"
#include "game/Scripts/Menu/MenuController.h"
#include "game/Scripts/Menu/MenuSharedData.h"
#include "game/kit/FileController.h"
#include "game/kit/GamePreferences.h"
#include "game/kit/XConst.h"
#include "game/kit/XStrings.h"
#include "game/level/LevelUtils.h"
#include "game/profile/NotificationController.h"
#include "game/profile/PlayerController.h"

namespace tarsel {

namespace {

// A sound server or card to play through; without one, opening the device
// only fills the terminal with the sound library's complaints.
bool soundDeviceLikely() {
  std::error_code ec;
  if (std::getenv("PULSE_SERVER")) return true;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
    std::filesystem::path dir(runtime);
    if (std::filesystem::exists(dir / "pulse" / "native", ec) ||
        std::filesystem::exists(dir / "pipewire-0", ec))
      return true;
  }
  return std::filesystem::exists("/dev/snd", ec) && !std::filesystem::is_empty("/dev/snd", ec);
}

}  // namespace

// Offscreen pictures stay silent; the window plays through the sound device.
GameWindow::GameWindow(Options options)
    : host_(engine::Runtime::Options{{}, options.visible && soundDeviceLikely()}, options.seed) {
  app_ = std::make_unique<engine::WindowedApp>(engine::WindowedApp::Options{
      options.width, options.height, "Tarsel", options.visible, options.windowSamples});
  if (!app_->ok()) {
    error_ = app_->error();
    return;
  }
  auto gl = std::make_unique<engine::GlRenderer>();
  if (!gl->ok()) {
    error_ = "renderer: " + gl->error();
    return;
  }
  renderer_ = std::move(gl);
  levelText_ = std::move(options.levelText);
  firstScene_ = std::move(options.scene);
  visible_ = options.visible;
  app_->setKeyHandler([this](engine::KeyPress key) { onKey(key); });
  app_->setResizeHandler([this](engine::Vec2 pixels) { resize(pixels); });
}

GameWindow::~GameWindow() {
  // The system clipboard goes with the window.
  if (app_ && app_->ok()) engine::PlatformServices::shared().clipboard().setBackend({}, {});
  // The scene's components may still talk to services while they go.
  runtime().scene().clear();
  runtime().scene().setService<engine::Renderer>(nullptr);
  sceneHost_.reset();
}

bool GameWindow::start(std::string* error) {
  if (!error_.empty()) {
    if (error) *error = error_;
    return false;
  }
  engine::Resources& resources = runtime().resources();
  sceneHost_ = std::make_unique<SceneHost>(runtime());
  // Dialogs blur the last frame behind them; the scenes find it here.
  runtime().scene().setService<engine::Renderer>(renderer_.get());
  sceneHost_->setOnLoaded([this](const std::string& name) { onSceneLoaded(name); });
  registerGameComponents(resources.components());
  LevelUtils::TextProvider shipped = LevelUtils::FromResources(resources);
  if (levelText_.empty()) {
    LevelUtils::SetTextProvider(shipped);
  } else {
    // The designer's level stands in for the current one, whatever its number.
    std::string path = std::string(LevelUtils::LEVEL_PATH) +
                       std::to_string(PlayerController::GetInstance().GetCurrentLevelIndex() + 1);
    LevelUtils::SetTextProvider(
        [path, text = levelText_, shipped](const std::string& p) -> std::optional<std::string> {
          if (p == path) return text;
          return shipped(p);
        });
  }
  // A new launch shows the landing page once: the splash says so, and so
  // does a window that opens straight on the menu or a level.
  GamePreferences::Get().setInt(XConst::KEY_IS_LANDING_PAGE_ACTIVE, 1);
  if (!sceneHost_->load(firstScene_, error)) return false;
  if (firstScene_ == XConst::SCENE_GAMEPLAY && !controller_) {
    if (error) *error = "the gameplay scene has no GameController";
    return false;
  }
  if (firstScene_ == XConst::SCENE_MAIN_MENU && !menu_) {
    if (error) *error = "the menu scene has no MenuController";
    return false;
  }
  resize(app_->framebufferSize());
  // A visible window shows ads on the placeholder screen a player closes;
  // offscreen pictures keep the ads that close by themselves.
  if (visible_)
    AdPlaceholderScreen::Attach(runtime().scene(), engine::PlatformServices::shared().ads());
  engine::PlatformServices& services = engine::PlatformServices::shared();
  services.store().setPrices(MarketSettings::FromEnvironment().StandInPrices());
  // The level's reminders: a full heart when lives run out, and come-back
  // invitations. The app schedules them (the controller would in every
  // headless run too, where nobody is there to be reminded).
  notifications_ = std::make_unique<NotificationController>();
  notifications_->Initialize(&services.notifications());
  notifications_->SendLifeAvailableNotification();
  notifications_->SendAutomatedNotifications();
  engine::WindowedApp* window = app_.get();
  services.clipboard().setBackend(
      [window] { return window->clipboardText(); },
      [window](const std::string& text) { window->setClipboardText(text); });
  return true;
}

void GameWindow::onSceneLoaded(const std::string& name) {
  controller_ = nullptr;
  menu_ = nullptr;
  if (name == XConst::SCENE_GAMEPLAY) {
    engine::Node* root = runtime().scene().find(GameController::GO_ROOT);
    controller_ = root ? root->getComponentInChildren<GameController>(true) : nullptr;
  } else if (name == XConst::SCENE_MAIN_MENU) {
    engine::Node* scripts = runtime().scene().find(MenuController::GO_MENU_SCRIPTS);
    menu_ = scripts ? scripts->getComponent<MenuController>() : nullptr;
  }
  // The new scene's camera and canvas take the window's size.
  if (app_ && app_->ok()) resize(app_->framebufferSize());
  if (overlay_) overlay_->sceneLoaded(name);
}

void GameWindow::resize(engine::Vec2 pixels) {
  if (renderer_) renderer_->resize(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
  if (engine::Camera* camera = runtime().mainCamera()) camera->setViewportSize(pixels);
  runtime().ui().setScreenSize(pixels);
}

void GameWindow::setOverlay(Overlay* overlay) {
  overlay_ = overlay;
  if (!app_->ok()) return;
  app_->setPointerFilter(overlay
                             ? std::function<bool()>([overlay] { return overlay->wantsPointer(); })
                             : std::function<bool()>());
}

void GameWindow::drawFrame() {
  if (renderer_)
    renderer_->render(runtime().scene(), runtime().mainCamera(), &runtime().ui().drawList());
  if (overlay_) overlay_->draw();
}

void GameWindow::run() {
  while (!app_->shouldClose())
    frame();
}

void GameWindow::frame() {
  // Only the window's own loop draws every frame; screenshots draw once.
  if (!drawEveryFrame_) {
    runtime().setDrawHook([this] { drawFrame(); });
    drawEveryFrame_ = true;
  }
  double dt = app_->frameSeconds(runtime().clock());
  app_->pollEvents(runtime());
  // Answers of the device services (ads, store, reminders) arrive here.
  engine::PlatformServices::shared().pump(dt);
  runtime().frame(static_cast<float>(dt));
  tellIfProgressIsNotSaved();
  // A key press counts as held for one frame.
  if (controller_ && controller_->sharedData) controller_->sharedData->backKeyHeld = false;
  if (menu_ && menu_->sharedData) menu_->sharedData->backKeyHeld = false;
  app_->present(runtime().clock());
}

void GameWindow::tellIfProgressIsNotSaved() {
  if (toldNotSaved_ || !FileController::WriteFailure()) return;
  GameSharedData* shared = controller_ ? controller_->sharedData.get() : nullptr;
  if (!shared || !shared->gameUiHelper || !shared->IsCurrentStatePlaying()) return;
  toldNotSaved_ = true;
  shared->gameUiHelper->OnShowMessageDialog(XStrings::TITLE_PROGRESS_NOT_SAVED,
                                            XStrings::MESSAGE_PROGRESS_NOT_SAVED, XStrings::OK);
}

void GameWindow::onKey(engine::KeyPress key) {
  // Escape is the device's back key: it closes the top dialog, or offers to
  // leave the level when none is open.
  if (overlay_ && overlay_->wantsKeys()) return;
  if (key.back && controller_ && controller_->sharedData)
    controller_->sharedData->backKeyHeld = true;
  if (key.back && menu_ && menu_->sharedData) menu_->sharedData->backKeyHeld = true;
}

bool GameWindow::screenshot(double seconds, const std::string& pngPath, std::string* error) {
  // In step with real time while the start-up request is out, so the
  // service's answer arrives when it would in a window.
  engine::NetworkPacer pacer(host_, engine::PlatformServices::shared());
  for (double end = host_.elapsedSeconds() + seconds - 1e-9; host_.elapsedSeconds() < end;) {
    pacer.frame();
    tellIfProgressIsNotSaved();
  }
  drawFrame();
  // An overlay may change the scene while it draws (a panel putting the
  // editor's board in place of the game's): one more frame shows the result.
  if (overlay_) {
    host_.advanceFrames(1);
    drawFrame();
  }
  engine::CapturedImage image;
  // With an overlay the picture is the window's, which has both.
  const bool captured =
      overlay_ ? overlay_->capture(image) : renderer_ && renderer_->capture(image);
  if (!captured) {
    if (error) *error = "the frame could not be read back";
    return false;
  }
  if (!stbi_write_png(pngPath.c_str(), image.width, image.height, 4, image.rgba.data(),
                      image.width * 4)) {
    if (error) *error = "cannot write " + pngPath;
    return false;
  }
  return true;
}

}  // namespace tarsel

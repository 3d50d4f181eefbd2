#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/app/HeadlessHost.h"
#include "engine/app/Runtime.h"
#include "engine/app/WindowedApp.h"

namespace engine {
class Renderer;
struct CapturedImage;
}  // namespace engine

namespace tarsel {

class GameController;
class MenuController;
class NotificationController;
class SceneHost;

// The game in a window: the menu, or the gameplay scene on the profile's
// current level, drawn every frame, driven by the mouse and keys; the two
// scenes follow each other as the player plays. The same object takes the
// offscreen screenshots tests look at.
class GameWindow {
 public:
  struct Options {
    int width = 540;
    int height = 960;
    bool visible = true;
    uint64_t seed = 1;
    // A level of the designer's own (the file's text), played in place of
    // the profile's current level; empty: the shipped levels.
    std::string levelText;
    // Samples of the window's own buffer (see WindowedApp::Options).
    int windowSamples = 0;
    // The scene the window opens on: "ScGame" (the level), "ScMain" (the
    // menu) or "ScSplash" (start-up, which goes on to the menu).
    std::string scene = "ScGame";
  };

  // Drawn over the game's picture in the window (the developer tools'
  // panels). The window asks it each frame whether it holds the pointer or
  // the keys, so they do not also reach the game.
  class Overlay {
   public:
    virtual ~Overlay() = default;
    // After the game's frame, into the window's own buffer.
    virtual void draw() = 0;
    virtual bool wantsPointer() const { return false; }
    virtual bool wantsKeys() const { return false; }
    // A scene was loaded by name and has not yet had its first frame.
    virtual void sceneLoaded(const std::string& /*name*/) {}
    // The window's picture with the overlay on it (screenshots); false when
    // it cannot be read.
    virtual bool capture(engine::CapturedImage& /*out*/) { return false; }
  };

  explicit GameWindow(Options options);
  ~GameWindow();

  // Not owned; null takes it away. Set it after start().
  void setOverlay(Overlay* overlay);

  // Why the window could not open (no display, no GL ES 3); empty when it did.
  const std::string& error() const { return error_; }
  // Loads the first scene; false with `error` set when it cannot.
  bool start(std::string* error);
  // Runs until the window closes.
  void run();
  // One turn of run(): events, device services, a frame of play on the real
  // clock, the picture drawn into the window and shown.
  void frame();
  // Plays `seconds` of game time on the virtual clock (as fast as the
  // machine can), then draws one frame and writes it to `pngPath`.
  bool screenshot(double seconds, const std::string& pngPath, std::string* error);

  // The level scene's controller while it is loaded, else null.
  GameController* controller() const { return controller_; }
  // The menu scene's controller while it is loaded, else null.
  MenuController* menu() const { return menu_; }
  SceneHost* scenes() const { return sceneHost_.get(); }
  engine::Runtime& runtime() { return host_.runtime(); }
  // The virtual-clock host the screenshots play on (moves are tapped through it).
  engine::HeadlessHost& host() { return host_; }
  engine::Renderer* renderer() const { return renderer_.get(); }
  engine::WindowedApp& app() { return *app_; }

 private:
  // Once play has begun, says (once) that the profile could not be saved.
  void tellIfProgressIsNotSaved();
  void onKey(engine::KeyPress key);
  void drawFrame();
  void resize(engine::Vec2 pixels);
  void onSceneLoaded(const std::string& name);

  std::unique_ptr<engine::WindowedApp> app_;
  engine::HeadlessHost host_;
  std::unique_ptr<engine::Renderer> renderer_;
  GameController* controller_ = nullptr;
  MenuController* menu_ = nullptr;
  std::string error_;
  std::string levelText_;
  bool visible_ = true;
  bool toldNotSaved_ = false;
  bool drawEveryFrame_ = false;
  std::string firstScene_;
  std::unique_ptr<SceneHost> sceneHost_;
  std::unique_ptr<NotificationController> notifications_;
  Overlay* overlay_ = nullptr;
};

}  // namespace tarsel

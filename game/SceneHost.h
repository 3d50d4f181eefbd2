#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Runtime;
}

namespace tarsel {

class SceneSwitcher;

// Loads the game's scenes by name and swaps them when a screen asks: the
// menu asks for "ScGame", a level for "ScMain", the splash for the menu.
// A scene asked for during a frame is loaded once that frame has ended, so
// nothing of the scene that asked is still running when it goes.
//
// Every scene the game knows is registered here with what it needs after its
// file is read (finding its controller, say); another part of the game adds
// its own scene with registerScene() before the first load.
class SceneHost {
 public:
  // Runs after the scene's file has replaced the old scene; false (with a
  // reason) when the scene cannot be used.
  using Setup = std::function<bool(engine::Runtime& runtime, std::string* error)>;
  // Told after every load, with the scene's name.
  using Loaded = std::function<void(const std::string& name)>;
  // Told just before the scene `from` is replaced by `to`.
  using Leaving = std::function<void(const std::string& from, const std::string& to)>;

  // Hooks itself to the end of the runtime's frames and sets the scene's
  // SceneSwitcher service; both are taken back on destruction. Registers
  // the menu ("ScMain"), the level ("ScGame") and the splash ("ScSplash").
  explicit SceneHost(engine::Runtime& runtime);
  ~SceneHost();
  SceneHost(const SceneHost&) = delete;
  SceneHost& operator=(const SceneHost&) = delete;

  // "scenes/<name>.json" with `setup` run after it loads; replaces an
  // earlier registration of the same name.
  void registerScene(std::string name, Setup setup = nullptr);
  bool isRegistered(std::string_view name) const;

  // Loads a registered scene now; call it outside a frame.
  bool load(std::string_view name, std::string* error = nullptr);
  // Notes a scene to load once the current frame ends (the latest ask wins).
  void request(std::string_view name);
  // Loads the noted scene, if any; runs by itself after every frame. A scene
  // that is not registered or does not load is logged and the current one
  // stays.
  bool applyPending(std::string* error = nullptr);

  void setOnLoaded(Loaded loaded) { onLoaded_ = std::move(loaded); }
  void setOnLeaving(Leaving leaving) { onLeaving_ = std::move(leaving); }

  // "" before the first load.
  const std::string& current() const { return current_; }
  const std::string& pending() const { return pending_; }
  // How many scenes were loaded so far.
  int loads() const { return loads_; }
  SceneSwitcher& switcher() { return *switcher_; }

 private:
  engine::Runtime& runtime_;
  std::map<std::string, Setup, std::less<>> scenes_;
  std::unique_ptr<SceneSwitcher> switcher_;
  std::string current_;
  std::string pending_;
  int loads_ = 0;
  Loaded onLoaded_;
  Leaving onLeaving_;
};

}  // namespace tarsel

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace tarsel {

// A scene service through which screens ask to leave for another scene (the
// game's dialogs for the menu). The host that can load scenes sets one; the
// change must happen outside the frame that asked, so `load` should defer it.
class SceneSwitcher {
 public:
  using Load = std::function<void(std::string_view sceneName)>;

  explicit SceneSwitcher(Load load = nullptr) : load_(std::move(load)) {}

  void request(std::string_view sceneName) {
    requested = std::string(sceneName);
    if (load_) load_(sceneName);
  }

  // The last scene asked for; "" while none.
  std::string requested;

 private:
  Load load_;
};

}  // namespace tarsel

#include "game/kit/GamePreferences.h"

#include <memory>
#include <string>

#include "engine/platform/Preferences.h"
#include "game/kit/FileController.h"

namespace tarsel {

engine::Preferences& GamePreferences::Get() {
  static std::unique_ptr<engine::Preferences> preferences;
  static std::string folder;
  const std::string& now = FileController::PERSISTENT_PATH();
  if (!preferences || folder != now) {
    folder = now;
    preferences = std::make_unique<engine::Preferences>(
        now.empty() ? std::string() : now + "/" + engine::Preferences::kFileName);
  }
  return *preferences;
}

}  // namespace tarsel

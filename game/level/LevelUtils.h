#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/level/GameLevel.h"

namespace engine {
class Resources;
}

namespace tarsel {

// Loads level files by resource path. Where the text comes from is one
// replaceable provider (the content folder by default), so tests and tools
// can serve levels of their own.
class LevelUtils {
 public:
  // Gives the text of a resource path, or nothing when there is no such resource.
  using TextProvider = std::function<std::optional<std::string>(const std::string& path)>;

  // Shipped levels are named "1", "2", ... with no extension.
  static constexpr std::string_view LEVEL_PATH = "_TarselContent/XLevels/";
  static constexpr std::string_view LEVEL_PREFIX_AI =
      "_TarselContent/machine-learning/ml-levels/ml-";
  static constexpr std::string_view LEVEL_PREFIX_AI_TEST =
      "_TarselContent/machine-learning/ml-levels-test/ml-test-";

  // The player's level `index`, counted from 0, so the file is index + 1.
  // nullptr when there is no such file (then `error`, if given, is cleared and
  // nothing is logged) or when the file is malformed (then the message goes
  // to `error`, or to the log without one).
  static std::unique_ptr<GameLevel> GetLevel(int index, std::string* error = nullptr);
  // Raw text of level file `index` (the file's own number, no +1), for the
  // map editor's import. A missing file is an error here.
  static std::optional<std::string> GetLevelAsStr(int index, std::string* error = nullptr);
  // Solver level sets: prefix + index, no +1; a missing file is an error.
  static std::unique_ptr<GameLevel> GetAiLevel(int index, std::string* error = nullptr);
  static std::unique_ptr<GameLevel> GetAiTestLevel(int index, std::string* error = nullptr);

  // Installs where text comes from and returns the previous provider; an
  // empty one puts back the default, the content folder named by
  // TARSEL_RESOURCE_DIR (else "resources" under the working folder).
  static TextProvider SetTextProvider(TextProvider provider);
  // A provider reading through the engine's resources, which must outlive it.
  static TextProvider FromResources(const engine::Resources& resources);

 private:
  static std::unique_ptr<GameLevel> Load(const std::string& path, bool missingIsError,
                                         std::string* error);
  static std::optional<std::string> ReadText(const std::string& path, std::string* error);
};

}  // namespace tarsel

#include "game/level/LevelUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "game/level/GameLevelJson.h"

namespace tarsel {
namespace {

// Content folder: TARSEL_RESOURCE_DIR when set, else "resources" under the
// working folder. Stands in until level text is read through the engine's
// resource service.
std::optional<std::string> ReadContentFile(const std::string& path) {
  const char* root = std::getenv("TARSEL_RESOURCE_DIR");
  const std::filesystem::path file =
      std::filesystem::path(root && *root ? root : "resources") / path;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

LevelUtils::TextProvider& Provider() {
  static LevelUtils::TextProvider provider = ReadContentFile;
  return provider;
}

}  // namespace

LevelUtils::TextProvider LevelUtils::SetTextProvider(TextProvider provider) {
  TextProvider previous = std::move(Provider());
  Provider() = provider ? std::move(provider) : TextProvider(ReadContentFile);
  return previous;
}

std::optional<std::string> LevelUtils::ReadText(const std::string& path, std::string* error) {
  std::optional<std::string> text = Provider()(path);
  if (!text) GameLevelJson::Report(path + ": no such level resource", error);
  return text;
}

std::unique_ptr<GameLevel> LevelUtils::Load(const std::string& path, bool missingIsError,
                                            std::string* error) {
  std::optional<std::string> text;
  if (missingIsError) {
    text = ReadText(path, error);
  } else {
    text = Provider()(path);
    if (error) error->clear();
  }
  if (!text) return nullptr;
  return GameLevelJson::Parse(*text, path, error);
}

std::unique_ptr<GameLevel> LevelUtils::GetLevel(int index, std::string* error) {
  return Load(std::string(LEVEL_PATH) + std::to_string(static_cast<long long>(index) + 1), false,
              error);
}

std::optional<std::string> LevelUtils::GetLevelAsStr(int index, std::string* error) {
  return ReadText(std::string(LEVEL_PATH) + std::to_string(index), error);
}

std::unique_ptr<GameLevel> LevelUtils::GetAiLevel(int index, std::string* error) {
  return Load(std::string(LEVEL_PREFIX_AI) + std::to_string(index), true, error);
}

std::unique_ptr<GameLevel> LevelUtils::GetAiTestLevel(int index, std::string* error) {
  return Load(std::string(LEVEL_PREFIX_AI_TEST) + std::to_string(index), true, error);
}

}  // namespace tarsel

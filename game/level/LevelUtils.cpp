/*
 * Turns a level number into a resource path, fetches the text through one shared provider and
 * hands it to GameLevelJson for parsing. The public getters differ in folder prefix, numbering and
 * whether an absent file is an error; Load and ReadText do the common work. The provider lives in
 * a function-local static that is swapped without a lock, so a change affects all later reads.
 */
#include "game/level/LevelUtils.h"

#include <utility>

#include "engine/resources/ResourceRoot.h"
#include "engine/resources/Resources.h"
#include "game/level/GameLevelJson.h"

namespace tarsel {
namespace {

// Until a host installs the engine's resources (FromResources), level text
// comes straight from the content folder.
std::optional<std::string> ReadContentFile(const std::string& path) {
  return engine::ResourceRoot::fromEnvironment("resources").readText(path);
}

LevelUtils::TextProvider& Provider() {
  static LevelUtils::TextProvider provider = ReadContentFile;
  return provider;
}

}  // namespace

LevelUtils::TextProvider LevelUtils::SetTextProvider(TextProvider provider) {
  // Taken out before the slot is refilled, so the caller can pass it back later to restore it.
  TextProvider previous = std::move(Provider());
  Provider() = provider ? std::move(provider) : TextProvider(ReadContentFile);
  return previous;
}

LevelUtils::TextProvider LevelUtils::FromResources(const engine::Resources& resources) {
  return [&resources](const std::string& path) { return resources.loadText(path); };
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
    // Bypasses ReadText so that absence stays silent; the cleared error lets a caller tell a
    // missing file from a malformed one.
    text = Provider()(path);
    if (error) error->clear();
  }
  if (!text) return nullptr;
  return GameLevelJson::Parse(*text, path, error);
}

std::unique_ptr<GameLevel> LevelUtils::GetLevel(int index, std::string* error) {
  // Widened before adding 1, so an index of INT_MAX does not overflow.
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

#include "game/kit/FileController.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/platform/DataDirectory.h"
#include "engine/platform/FileOps.h"
#include "game/Scripts/Utils/VantorUtils.h"
#include "game/profile/NrbfStringMessage.h"

namespace tarsel {

namespace {

// Kept apart from the engine's own choice so the store's folder stays fixed
// once used, as the profile's files expect.
std::optional<std::string>& keptPath() {
  static std::optional<std::string> path;
  return path;
}

std::optional<std::string>& firstWriteFailure() {
  static std::optional<std::string> failure;
  return failure;
}

// A save cut off before its rename leaves its temporary file; nothing will
// ever finish it, so it goes when the store takes up its folder.
void TakeUp(const std::string& directory) {
  firstWriteFailure().reset();
  if (directory.empty()) return;
  const int removed =
      engine::FileOps::removeAbandonedTemporaries(directory, FileController::FILE_EXTENSION);
  if (removed > 0) {
    VantorUtils::LogWarning("FileController: removed " + std::to_string(removed) +
                            " temporary file(s) of interrupted saves in " + directory);
  }
}

}  // namespace

const std::string& FileController::PERSISTENT_PATH() {
  auto& path = keptPath();
  if (!path) {
    path = engine::DataDirectory::path();
    TakeUp(*path);
  }
  return *path;
}

void FileController::SetPersistentPath(std::string directory) {
  engine::DataDirectory::setExplicit(std::move(directory));
  keptPath() = engine::DataDirectory::path();
  TakeUp(*keptPath());
}

const std::optional<std::string>& FileController::WriteFailure() {
  return firstWriteFailure();
}

bool FileController::HasDirectory() {
  if (!PERSISTENT_PATH().empty()) return true;
  // Without a folder GetPath would point at the file system root.
  VantorUtils::LogError("FileController: no persistent data directory");
  return false;
}

// Does not check the directory itself: WriteText, ReadText and Clear call HasDirectory before they
// ask for a path.
std::string FileController::GetPath(std::string_view key) {
  std::string path = PERSISTENT_PATH();
  path += SLASH;
  path += key;
  path += FILE_EXTENSION;
  return path;
}

bool FileController::WriteText(std::string_view key, std::string_view text) {
  if (!HasDirectory()) return false;
  const std::vector<uint8_t> message = NrbfStringMessage::encode(text);
  const engine::FileStatus status =
      engine::FileOps::writeFileAtomic(GetPath(key), std::string(message.begin(), message.end()));
  // One clear report, not one per save: the first failure is kept for the
  // game to tell the player.
  if (!status.ok() && !firstWriteFailure()) {
    firstWriteFailure() = status.error;
    VantorUtils::LogError("FileController: progress cannot be saved: " + status.error);
  }
  return status.ok();
}

std::optional<std::string> FileController::ReadText(std::string_view key) {
  if (!HasDirectory()) return std::nullopt;
  const engine::FileRead file = engine::FileOps::readFile(GetPath(key), MAX_FILE_BYTES);
  if (file.missing) return std::nullopt;
  if (!file.ok()) {
    VantorUtils::LogError("FileController: " + file.error);
    return std::nullopt;
  }
  auto text = NrbfStringMessage::decode(
      std::span(reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size()));
  if (!text) ReportDamaged(key, "is not a well-formed profile message");
  return text;
}

void FileController::Clear(std::string_view key) {
  if (!HasDirectory()) return;
  const engine::FileStatus status = engine::FileOps::removeFile(GetPath(key));
  if (!status.ok()) VantorUtils::LogError("FileController: " + status.error);
}

void FileController::ReportDamaged(std::string_view key, std::string_view why) {
  VantorUtils::LogWarning("FileController: " + GetPath(key) + " " + std::string(why) +
                          "; reading it as absent");
}

}  // namespace tarsel

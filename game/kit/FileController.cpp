#include "game/kit/FileController.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "game/Scripts/Utils/VantorUtils.h"
#include "game/profile/NrbfStringMessage.h"

namespace tarsel {

namespace {

std::optional<std::string>& overridePath() {
  static std::optional<std::string> path;
  return path;
}

// TODO(profile): switch to the engine's data directory once it lands.
std::string lookUpDataDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::string(xdg) + "/tarsel";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::string(home) + "/.local/share/tarsel";
  }
  return ".";
}

// TODO(profile): switch to the engine's atomic replace once it lands.
bool replaceFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) std::filesystem::remove(temporary, error);
  return !error;
}

}  // namespace

const std::string& FileController::PERSISTENT_PATH() {
  auto& path = overridePath();
  if (!path) path = lookUpDataDirectory();
  return *path;
}

void FileController::SetPersistentPath(std::string directory) {
  overridePath() = std::move(directory);
}

std::string FileController::GetPath(std::string_view key) {
  std::string path = PERSISTENT_PATH();
  path += SLASH;
  path += key;
  path += FILE_EXTENSION;
  return path;
}

bool FileController::WriteText(std::string_view key, std::string_view text) {
  const std::string path = GetPath(key);
  if (!replaceFile(path, NrbfStringMessage::encode(text))) {
    VantorUtils::LogError("FileController: cannot write " + path);
    return false;
  }
  return true;
}

std::optional<std::string> FileController::ReadText(std::string_view key) {
  const std::string path = GetPath(key);
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  if (in.bad()) {
    VantorUtils::LogError("FileController: cannot read " + path);
    return std::nullopt;
  }
  auto text = NrbfStringMessage::decode(bytes);
  if (!text) ReportDamaged(key, "is not a well-formed profile message");
  return text;
}

void FileController::Clear(std::string_view key) {
  std::error_code ignored;
  std::filesystem::remove(GetPath(key), ignored);
}

void FileController::ReportDamaged(std::string_view key, std::string_view why) {
  VantorUtils::LogWarning("FileController: " + GetPath(key) + " " + std::string(why) +
                          "; reading it as absent");
}

}  // namespace tarsel

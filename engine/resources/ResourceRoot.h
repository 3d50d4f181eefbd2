#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The content folder and the mapping from resource paths to its files. A
// resource path is relative and '/'-separated with no extension
// ("_TarselContent/XLevels/1"); since such paths come from data files, any
// that could leave the folder are refused.
class ResourceRoot {
 public:
  explicit ResourceRoot(std::filesystem::path folder);
  // TARSEL_RESOURCE_DIR when it is set and not empty, else `fallback`.
  static ResourceRoot fromEnvironment(std::filesystem::path fallback);

  const std::filesystem::path& folder() const { return folder_; }

  // False (with the reason in `why`) for empty, absolute or backslashed paths
  // and for empty, "." or ".." segments.
  static bool isValidPath(std::string_view path, std::string* why = nullptr);

  // <folder>/<path><extension>, or nullopt when the path is not valid.
  std::optional<std::filesystem::path> fileFor(std::string_view path,
                                               std::string_view extension = {},
                                               std::string* error = nullptr) const;
  // The whole file, or nullopt (with why in `error`) when the path is not
  // valid or names no readable file.
  std::optional<std::string> readText(std::string_view path, std::string_view extension = {},
                                      std::string* error = nullptr) const;
  // Resource paths of the regular files directly in `folder` ("" is the root)
  // whose names end in `extension`, without it, sorted by name byte-wise. A
  // missing folder lists nothing.
  std::vector<std::string> list(std::string_view folder, std::string_view extension,
                                std::string* error = nullptr) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace engine

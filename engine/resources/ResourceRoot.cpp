/*
 * Maps resource paths to files under one folder, and reads or lists them. Paths pass isValidPath
 * before they are joined to the folder: readText gets there through fileFor, while list checks its
 * folder argument itself. Failures come back as an empty result, with the reason in an optional
 * string. Nothing is cached, so each call sees the disk as it is.
 */
#include "engine/resources/ResourceRoot.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {
namespace {

// Returns false so that a check can record its reason and leave in one statement; `why` may be
// null.
bool setWhy(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return false;
}

}  // namespace

ResourceRoot::ResourceRoot(std::filesystem::path folder) : folder_(std::move(folder)) {}

ResourceRoot ResourceRoot::fromEnvironment(std::filesystem::path fallback) {
  const char* env = std::getenv("TARSEL_RESOURCE_DIR");
  if (env && *env) return ResourceRoot(env);
  return ResourceRoot(std::move(fallback));
}

bool ResourceRoot::isValidPath(std::string_view path, std::string* why) {
  auto quoted = "resource path \"" + std::string(path) + "\" ";
  if (path.empty()) return setWhy(why, "resource path is empty");
  // Joining an absolute path with std::filesystem's operator/ would drop the folder on the left,
  // so a leading '/' has to be refused here.
  if (path.front() == '/')
    return setWhy(why, quoted + "is absolute; expected a path under the root");
  if (path.find('\\') != std::string_view::npos)
    return setWhy(why, quoted + "contains '\\'; expected '/' between folders");
  if (path.find('\0') != std::string_view::npos) return setWhy(why, quoted + "contains a NUL byte");
  size_t start = 0;
  // For "a/b" the segments are [0,1) and then the rest from 2. A trailing slash, as in "a/",
  // leaves start at the end of the string, which substr accepts, and yields an empty segment that
  // is refused.
  while (true) {
    size_t end = path.find('/', start);
    std::string_view segment =
        path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (segment.empty()) return setWhy(why, quoted + "has an empty segment");
    if (segment == "..") return setWhy(why, quoted + "contains \"..\"; it may not leave the root");
    if (segment == ".") return setWhy(why, quoted + "contains a \".\" segment");
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

std::optional<std::filesystem::path> ResourceRoot::fileFor(std::string_view path,
                                                           std::string_view extension,
                                                           std::string* error) const {
  if (!isValidPath(path, error)) return std::nullopt;
  // The extension is appended as text, so a dot in the name survives: "v1.2" with ".json" becomes
  // "v1.2.json".
  return folder_ / (std::string(path) + std::string(extension));
}

std::optional<std::string> ResourceRoot::readText(std::string_view path, std::string_view extension,
                                                  std::string* error) const {
  auto file = fileFor(path, extension, error);
  if (!file) return std::nullopt;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*file, ec)) {
    setWhy(error, "no file " + file->string());
    return std::nullopt;
  }
  std::ifstream in(*file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    setWhy(error, "cannot read " + file->string());
    return std::nullopt;
  }
  return text;
}

std::vector<std::string> ResourceRoot::list(std::string_view folder, std::string_view extension,
                                            std::string* error) const {
  // A trailing slash is dropped first, since isValidPath would refuse "levels/" for its empty last
  // segment.
  if (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
  std::filesystem::path dir = folder_;
  if (!folder.empty()) {
    if (!isValidPath(folder, error)) return {};
    dir /= std::string(folder);
  }
  std::vector<std::string> names;
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec);
  // `error` is left untouched here, so it is set only for an invalid folder path, which
  // listTemplates relies on to decide whether to log.
  if (ec) return {};
  for (const auto& entry : it) {
    std::string name = entry.path().filename().string();
    // A name must be longer than the extension, or a file called just ".json" would be listed with
    // an empty name.
    if (name.size() <= extension.size() || !name.ends_with(extension)) continue;
    if (!entry.is_regular_file(ec)) continue;
    names.push_back(name.substr(0, name.size() - extension.size()));
  }
  // std::string compares as unsigned bytes, which keeps the order the same
  // on every platform and locale.
  std::sort(names.begin(), names.end());
  // Added after the sort and the same for each name, so the order holds. In "scenes", the files
  // "2.json" and "10.json" give "scenes/10", then "scenes/2".
  std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
  for (auto& n : names)
    n = prefix + n;
  return names;
}

}  // namespace engine

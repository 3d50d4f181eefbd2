#pragma once

#include <string>
#include <vector>

namespace engine {

// Outcome of a file operation: ok, or a message naming the path and the reason.
struct FileStatus {
  std::string error;
  bool ok() const { return error.empty(); }
};

struct FileRead : FileStatus {
  std::string bytes;
  // The file does not exist: callers reading optional files treat this as "use defaults".
  bool missing = false;
};

struct DirectoryListing : FileStatus {
  std::vector<std::string> names;  // entry names only, sorted, without "." and ".."
};

// File operations for saved data. Nothing here throws; every failure comes
// back as an error string for the caller to log or show.
class FileOps {
 public:
  static bool exists(const std::string& path);
  static bool isDirectory(const std::string& path);
  static FileRead readFile(const std::string& path);

  // Replaces `path` with `bytes` so that a crash or power cut leaves either the
  // old file or the new one, never a torn mix: the bytes go to a temporary file
  // beside the target, are synced, then renamed over it. On failure the
  // temporary file is removed and the old file is left as it was. An existing
  // target keeps its permission bits.
  static FileStatus writeFileAtomic(const std::string& path, const std::string& bytes);

  // Succeeds when the file is already gone.
  static FileStatus removeFile(const std::string& path);
  static DirectoryListing listDirectory(const std::string& path);
  // Creates `path` and any missing parents; succeeds when it already is a directory.
  static FileStatus makeDirectories(const std::string& path);
};

}  // namespace engine

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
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
  // What readFile takes when the caller names no limit, in bytes.
  static constexpr size_t DEFAULT_READ_LIMIT = 16 * 1024 * 1024;

  static bool exists(const std::string& path);
  static bool isDirectory(const std::string& path);
  // The whole of a regular file of at most `maxBytes`. A named pipe, device
  // or folder in its place is an error at once (never a wait for a writer or
  // an endless read), and so is a larger file.
  static FileRead readFile(const std::string& path, size_t maxBytes = DEFAULT_READ_LIMIT);

  // Replaces `path` with `bytes` so that a crash or power cut leaves either the
  // old file or the new one, never a torn mix: the bytes go to a temporary file
  // beside the target, are synced, then renamed over it. On failure the
  // temporary file is removed and the old file is left as it was. An existing
  // target keeps its permission bits.
  static FileStatus writeFileAtomic(const std::string& path, const std::string& bytes);

  // Removes what writeFileAtomic left behind when its process died before the
  // rename: temporary files in `directory` of targets whose names end in
  // `suffix` (".nrvk"), made by a process that no longer runs (or by this
  // one, which has no write under way when it asks). Returns how many went.
  static int removeAbandonedTemporaries(const std::string& directory, std::string_view suffix);

  // For crash tests: called with the name of each step of writeFileAtomic
  // ("create", "write", "sync", "close", "rename", "sync folder", "done")
  // just before it runs, so a test can end the process exactly there. None
  // in the game; nullptr removes it.
  using StepHook = void (*)(const char* step);
  static void setStepHook(StepHook hook);

  // Succeeds when the file is already gone.
  static FileStatus removeFile(const std::string& path);
  static DirectoryListing listDirectory(const std::string& path);
  // Creates `path` and any missing parents; succeeds when it already is a directory.
  static FileStatus makeDirectories(const std::string& path);
};

}  // namespace engine

#include "engine/platform/FileOps.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string errnoText(int err) {
  return std::strerror(err);
}

std::string parentOf(const std::string& path) {
  const std::string parent = fs::path(path).parent_path().string();
  // A bare name such as save.json has no parent part and lives in the current directory.
  return parent.empty() ? "." : parent;
}

// The few POSIX calls live behind these so a port only has to look here.
int openForRead(const std::string& path, int extraFlags = 0) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | extraFlags);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

int createExclusive(const std::string& path) {
  int fd;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Returns 0 or the errno of the failing write.
int writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // write() may take only part of the data: of 10 bytes, a first call that takes 6 leaves the
    // next to start at offset 6 with 4 to go.
    done += static_cast<size_t>(n);
  }
  return 0;
}

// Returns 0 or the errno of the failing read. Stops once `out` holds more
// than `limit` bytes: the file grew while it was read.
int readAll(int fd, std::string& out, size_t limit) {
  char buffer[16384];
  while (out.size() <= limit) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return 0;
    out.append(buffer, static_cast<size_t>(n));
  }
  return 0;
}

// The name of a temporary file of writeFileAtomic: target + ".tmp-PID-N".
// The process id, or nothing for any other name.
std::optional<pid_t> temporaryOwner(std::string_view name, std::string_view suffix) {
  const size_t mark = name.rfind(".tmp-");
  if (mark == std::string_view::npos || !name.substr(0, mark).ends_with(suffix) ||
      mark == suffix.size())
    return std::nullopt;
  const std::string_view tail = name.substr(mark + 5);
  const size_t dash = tail.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == tail.size()) return std::nullopt;
  const auto digits = [](std::string_view text) {
    return text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!digits(tail.substr(0, dash)) || !digits(tail.substr(dash + 1))) return std::nullopt;
  long long pid = 0;
  const auto [ptr, ec] = std::from_chars(tail.data(), tail.data() + dash, pid);
  if (ec != std::errc() || pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return std::nullopt;
  return static_cast<pid_t>(pid);
}

bool processRuns(pid_t pid) {
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Some file systems cannot sync a directory; the rename is done by then, so
// this is best effort.
void syncDirectory(const std::string& dir) {
  const int fd = openForRead(dir);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

FileOps::StepHook& stepHook() {
  static FileOps::StepHook hook = nullptr;
  return hook;
}

void step(const char* name) {
  if (stepHook()) stepHook()(name);
}

std::string temporaryNameFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  // The process id separates running processes and the counter separates calls within one; staying
  // beside the target keeps the later rename on one file system.
  return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

bool FileOps::exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::exists(path, ec);
}

bool FileOps::isDirectory(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

FileRead FileOps::readFile(const std::string& path, size_t maxBytes) {
  FileRead result;
  const auto fail = [&](const std::string& why) {
    result.bytes.clear();
    result.error = "cannot read " + path + ": " + why;
    return result;
  };
  // Without O_NONBLOCK, opening a named pipe waits for a writer for ever.
  const int fd = openForRead(path, O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const int err = errno;
    result.missing = err == ENOENT;
    return fail(errnoText(err));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int err = errno;
    ::close(fd);
    return fail(errnoText(err));
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return fail(S_ISDIR(info.st_mode) ? "it is a folder" : "not a regular file");
  }
  const std::string tooLarge = "larger than " + std::to_string(maxBytes) + " bytes";
  if (static_cast<uintmax_t>(info.st_size) > maxBytes) {
    ::close(fd);
    return fail(tooLarge);
  }
  const int err = readAll(fd, result.bytes, maxBytes);
  ::close(fd);
  if (err) return fail(errnoText(err));
  if (result.bytes.size() > maxBytes) return fail(tooLarge);
  return result;
}

int FileOps::removeAbandonedTemporaries(const std::string& directory, std::string_view suffix) {
  int removed = 0;
  const pid_t self = ::getpid();
  for (const std::string& name : listDirectory(directory).names) {
    const auto owner = temporaryOwner(name, suffix);
    if (!owner || (*owner != self && processRuns(*owner))) continue;
    if (::unlink((directory + "/" + name).c_str()) == 0) ++removed;
  }
  return removed;
}

FileStatus FileOps::writeFileAtomic(const std::string& path, const std::string& bytes) {
  const auto fail = [&](const std::string& what, int err) {
    return FileStatus{"cannot write " + path + ": " + what + ": " + errnoText(err)};
  };
  if (path.empty()) return FileStatus{"cannot write a file with an empty path"};

  // A crashed earlier run with the same process id may have left a temporary
  // file of the same name behind; step past it rather than touch it.
  std::string temporary;
  int fd = -1;
  int createError = 0;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temporary = temporaryNameFor(path);
    step("create");
    fd = createExclusive(temporary);
    createError = errno;
    if (fd < 0 && createError != EEXIST) break;
  }
  if (fd < 0) return fail("cannot create " + temporary, createError);

  // From here on every failure must take the temporary file away again.
  const auto abandon = [&](const std::string& what, int err) {
    ::unlink(temporary.c_str());
    return fail(what, err);
  };
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);

  step("write");
  if (const int err = writeAll(fd, bytes)) {
    ::close(fd);
    return abandon("writing " + temporary, err);
  }
  step("sync");
  if (::fsync(fd) != 0) {
    const int err = errno;
    ::close(fd);
    return abandon("syncing " + temporary, err);
  }
  step("close");
  if (::close(fd) != 0) {
    const int err = errno;
    return abandon("closing " + temporary, err);
  }
  step("rename");
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int err = errno;
    return abandon("replacing it with " + temporary, err);
  }
  step("sync folder");
  syncDirectory(parentOf(path));
  step("done");
  return {};
}

void FileOps::setStepHook(StepHook hook) {
  stepHook() = hook;
}

FileStatus FileOps::removeFile(const std::string& path) {
  if (::unlink(path.c_str()) == 0) return {};
  const int err = errno;
  if (err == ENOENT) return {};
  return FileStatus{"cannot remove " + path + ": " + errnoText(err)};
}

DirectoryListing FileOps::listDirectory(const std::string& path) {
  DirectoryListing result;
  std::error_code ec;
  fs::directory_iterator it(path, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec))
    result.names.push_back(it->path().filename().string());
  // Covers both a failed open and a failure midway; names gathered so far are dropped.
  if (ec) {
    result.names.clear();
    result.error = "cannot list " + path + ": " + ec.message();
    return result;
  }
  std::sort(result.names.begin(), result.names.end());
  return result;
}

FileStatus FileOps::makeDirectories(const std::string& path) {
  if (path.empty()) return FileStatus{"cannot create a directory with an empty path"};
  std::error_code ec;
  fs::create_directories(path, ec);
  // Success is reported only if a directory is really there, not some other kind of file.
  if (!ec && !fs::is_directory(path, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) return FileStatus{"cannot create directory " + path + ": " + ec.message()};
  return {};
}

}  // namespace engine

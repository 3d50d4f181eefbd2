/*
 * Finds helper programs in a folder list, spawns them and tracks their process ids until they are
 * collected. launch() resolves the name through find(), and each id it records stays in children_
 * until reapFinished() or waitAll() removes it.
 */
#include "engine/platform/ProgramLauncher.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace engine {

ProgramLauncher::ProgramLauncher(std::string searchPath) : searchPath_(std::move(searchPath)) {
  if (searchPath_.empty()) {
    if (const char* path = std::getenv("PATH")) searchPath_ = path;
  }
}

// Blocks until every tracked child has exited, so a helper that keeps running delays destruction.
ProgramLauncher::~ProgramLauncher() {
  waitAll();
}

std::string ProgramLauncher::find(std::string_view name) const {
  if (name.empty() || name.find('/') != std::string_view::npos) return {};
  size_t start = 0;
  // With "/a:/b" the entries start at 0 and 3; the next start, 6, is past the size of 5 and ends
  // the loop.
  while (start <= searchPath_.size()) {
    size_t end = searchPath_.find(':', start);
    if (end == std::string::npos) end = searchPath_.size();
    const std::string folder = searchPath_.substr(start, end - start);
    // An empty entry would mean the current folder; never run from there.
    if (!folder.empty()) {
      const std::string candidate = folder + "/" + std::string(name);
      struct stat info {};
      if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
          ::access(candidate.c_str(), X_OK) == 0) {
        return candidate;
      }
    }
    start = end + 1;
  }
  return {};
}

bool ProgramLauncher::launch(const std::vector<std::string>& argv, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (argv.empty() || argv[0].empty()) return fail("no program given");
  const std::string program = find(argv[0]);
  if (program.empty()) return fail("program \"" + argv[0] + "\" not found in the search path");
  // The pointers borrow from argv, which outlives the spawn call, and the list must end with a
  // null.
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv)
    args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  reapFinished();
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, args.data(), environ);
  // posix_spawn returns the error number itself, so errno is not consulted.
  if (rc != 0) return fail("cannot start " + program + ": " + std::strerror(rc));
  children_.push_back(pid);
  return true;
}

size_t ProgramLauncher::reapFinished() {
  for (auto it = children_.begin(); it != children_.end();) {
    int status = 0;
    // WNOHANG makes waitpid return 0 for a child still running, which keeps it in the list.
    const pid_t done = ::waitpid(*it, &status, WNOHANG);
    // Gone (done) or not ours any more (error): stop tracking it either way.
    if (done == *it || (done < 0 && errno != EINTR)) {
      it = children_.erase(it);
    } else {
      ++it;
    }
  }
  return children_.size();
}

void ProgramLauncher::waitAll() {
  for (pid_t pid : children_) {
    int status = 0;
    // A signal can interrupt the wait before the child ends, so EINTR repeats it.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  children_.clear();
}

}  // namespace engine

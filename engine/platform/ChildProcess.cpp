#include "engine/platform/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace engine {

ChildProcess::~ChildProcess() {
  stop();
}

bool ChildProcess::start(const std::vector<std::string>& argv, std::string* error,
                         size_t maxOutputBytes) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (running()) return fail("a program is still running");
  if (argv.empty()) return fail("no program named");
  int fds[2];
  if (pipe(fds) != 0) return fail(std::string("no pipe: ") + std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> args = argv;
  std::vector<char*> raw;
  for (std::string& a : args)
    raw.push_back(a.data());
  raw.push_back(nullptr);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, raw.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    return fail("cannot start " + argv[0] + ": " + std::strerror(spawned));
  }
  fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  pid_ = pid;
  fd_ = fds[0];
  status_ = -1;
  maxOutput_ = maxOutputBytes;
  overflow_ = false;
  output_.clear();
  return true;
}

bool ChildProcess::poll() {
  if (!running()) return true;
  char buffer[16384];
  for (;;) {
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      output_.append(buffer, static_cast<size_t>(n));
      if (output_.size() > maxOutput_) {
        overflow_ = true;
        stop();
        return true;
      }
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    break;  // end of output: the program has closed it, and ends
  }
  reap(true);
  return true;
}

void ChildProcess::stop() {
  if (pid_ > 0) kill(pid_, SIGKILL);
  reap(true);
}

void ChildProcess::reap(bool wait) {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  if (pid_ <= 0) return;
  int status = 0;
  pid_t r;
  while ((r = waitpid(pid_, &status, wait ? 0 : WNOHANG)) < 0 && errno == EINTR) {
  }
  if (r == pid_) {
    status_ = !overflow_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  pid_ = -1;
}

}  // namespace engine

#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tarsel::test_support {

struct ProgramRun {
  int status = -1;     // exit status; -1 when the program did not exit normally
  std::string output;  // standard output and standard error together
};

// Runs one of the game's programs with these arguments (no shell), without a
// display, so the game plays headless. `inChild` runs in the child just
// before the program starts (limits, signals).
inline ProgramRun RunProgram(const std::string& program, std::vector<std::string> args,
                             const std::function<void()>& inChild = {}) {
  args.insert(args.begin(), std::string(TARSEL_BIN_DIR) + "/" + program);
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  int fds[2];
  ProgramRun run;
  if (pipe(fds) != 0) return run;
  const pid_t child = fork();
  if (child == 0) {
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    if (inChild) inChild();
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
    run.output.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int raw = 0;
  waitpid(child, &raw, 0);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

// A fresh folder, removed with its content afterwards.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tarsel-tools-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace tarsel::test_support

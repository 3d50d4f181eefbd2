#pragma once

#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Starts helper programs of the desktop (a browser opener, a notification
// pop-up) without waiting for them. Arguments go to the program as a vector,
// never through a shell, so an address or a text with quotes, spaces or ';'
// arrives as one argument, unchanged. Finished children are collected by
// reapFinished() (the platform pump calls it) and at destruction.
class ProgramLauncher {
 public:
  // `searchPath` is a ':'-separated folder list like $PATH; empty: $PATH.
  explicit ProgramLauncher(std::string searchPath = {});
  ~ProgramLauncher();
  ProgramLauncher(const ProgramLauncher&) = delete;
  ProgramLauncher& operator=(const ProgramLauncher&) = delete;

  // The executable file `name` in the search path, or empty when there is
  // none. A name holding '/' is not searched for and gives empty.
  std::string find(std::string_view name) const;
  bool available(std::string_view name) const { return !find(name).empty(); }

  // Starts argv[0], found in the search path, with the rest as its
  // arguments. False with `error` set when the list is empty, the program is
  // missing or it cannot be started.
  bool launch(const std::vector<std::string>& argv, std::string* error = nullptr);

  // Collects children that have ended; returns how many are still running.
  size_t reapFinished();
  // Waits for every child started so far (tests, shutdown).
  void waitAll();

 private:
  std::string searchPath_;
  std::vector<pid_t> children_;
};

}  // namespace engine

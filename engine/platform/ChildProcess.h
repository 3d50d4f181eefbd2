#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace engine {

// One program run beside the game with its standard output collected, for
// work too long for a frame (the solver's hint). Started with an argument
// vector, never through a shell; polled once a frame, never waited on.
// Standard error goes nowhere. A child still running when this object goes
// is stopped. Output beyond `maxOutputBytes` ends the run as failed.
class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // argv[0] is the program's path. False with `error` when it cannot start
  // (or one is still running).
  bool start(const std::vector<std::string>& argv, std::string* error = nullptr,
             size_t maxOutputBytes = 1 << 20);
  // Reads what the program has written; true once it has ended and its
  // output is complete.
  bool poll();
  bool running() const { return pid_ > 0; }
  // The exit status once ended: 0-255, or -1 when it was killed or its
  // output ran over.
  int exitStatus() const { return status_; }
  const std::string& output() const { return output_; }
  // Kills a running program and forgets it.
  void stop();

 private:
  void reap(bool wait);

  pid_t pid_ = -1;
  int fd_ = -1;
  int status_ = -1;
  size_t maxOutput_ = 0;
  bool overflow_ = false;
  std::string output_;
};

}  // namespace engine

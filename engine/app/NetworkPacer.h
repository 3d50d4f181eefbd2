#pragma once

#include <chrono>
#include <functional>

namespace engine {

class HeadlessHost;
class PlatformServices;

// Drives a headless host frame by frame with the platform services pumped
// before each frame. While an HTTP request is out, the virtual clock is held
// to real time (it waits on the request's sockets), so a server's delays
// and the client's timeouts take as long in game time as in a window; the
// rest of the time frames run as fast as the machine can.
class NetworkPacer {
 public:
  NetworkPacer(HeadlessHost& host, PlatformServices& services);

  // One frame of the host's target period.
  void frame();
  // Frames until `done` answers true or `maxSeconds` of game time passed;
  // returns whether it did.
  bool runUntil(const std::function<bool()>& done, double maxSeconds);

 private:
  using Clock = std::chrono::steady_clock;

  HeadlessHost& host_;
  PlatformServices& services_;
  // Real time that corresponds to the host's virtual 0 while pacing.
  Clock::time_point anchor_;
  bool pacing_ = false;
};

}  // namespace engine

#include "engine/app/NetworkPacer.h"

#include "engine/app/HeadlessHost.h"
#include "engine/platform/PlatformServices.h"

namespace engine {

NetworkPacer::NetworkPacer(HeadlessHost& host, PlatformServices& services)
    : host_(host), services_(services) {}

void NetworkPacer::frame() {
  const double period = host_.runtime().clock().targetFramePeriod();
  HttpClient& http = services_.http();
  if (http.pendingCount() > 0) {
    const auto virtualNow = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(host_.elapsedSeconds()));
    if (!pacing_) {
      // Real time starts counting from this frame.
      anchor_ = Clock::now() - virtualNow;
      pacing_ = true;
    }
    const auto due =
        anchor_ + virtualNow +
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
    while (http.pendingCount() > 0) {
      const double left = std::chrono::duration<double>(due - Clock::now()).count();
      if (left <= 0) break;
      http.wait(left);
      // An answer that is in ends the wait; it is delivered by the pump below.
      if (http.pump() > 0) break;
    }
  } else {
    pacing_ = false;
  }
  services_.pump(period);
  host_.advanceFrames(1);
}

bool NetworkPacer::runUntil(const std::function<bool()>& done, double maxSeconds) {
  const double end = host_.elapsedSeconds() + maxSeconds;
  while (!done()) {
    if (host_.elapsedSeconds() >= end) return false;
    frame();
  }
  return true;
}

}  // namespace engine

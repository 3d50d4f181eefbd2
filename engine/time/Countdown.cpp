#include "engine/time/Countdown.h"

namespace engine {
namespace {
// Float sums of frame times land a hair short of round delays (ten frames of
// 0.05 s can leave 1e-8 s); that counts as run out.
constexpr float kSlack = 1e-6f;
constexpr float kMinPeriod = 1e-3f;
}  // namespace

void Countdown::start(float seconds) {
  remaining_ = seconds > 0 ? seconds : 0;
  period_ = 0;
  running_ = true;
}

void Countdown::startNext(float seconds) {
  remaining_ += seconds > 0 ? seconds : 0;
  period_ = 0;
  running_ = true;
}

void Countdown::startRepeating(float period) {
  period_ = period >= kMinPeriod ? period : kMinPeriod;
  remaining_ = period_;
  running_ = true;
}

int Countdown::tick(float dt) {
  if (!running_) return 0;
  if (dt > 0) remaining_ -= dt;
  if (remaining_ > kSlack) return 0;
  if (period_ <= 0) {
    running_ = false;
    return 1;
  }
  int fired = 0;
  while (remaining_ <= kSlack) {
    remaining_ += period_;
    ++fired;
  }
  return fired;
}

}  // namespace engine

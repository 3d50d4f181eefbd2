#pragma once

namespace engine {

// A timer that counts down by frame time and keeps the overshoot: when it
// runs out part-way through a frame, remaining() is the negative time by
// which it overran, and a repeating countdown starts its next period with
// that much already gone. So a timer fires the same number of times at 30
// and at 60 frames per second.
class Countdown {
 public:
  Countdown() = default;
  explicit Countdown(float seconds) { start(seconds); }

  // Runs once for `seconds` (negative or NaN: 0, so it fires on the next tick).
  void start(float seconds);
  // Fires every `period` seconds until stopped; a period under a millisecond
  // (or NaN) is raised to one millisecond.
  void startRepeating(float period);
  // Runs once more for `seconds` (negative or NaN: 0) added to what is left:
  // right after a one-shot fired that is the next wait less the overshoot,
  // for chains of waits of differing lengths.
  void startNext(float seconds);
  void stop() { running_ = false; }

  // Subtracts `dt` (negative or NaN: 0) and returns how many times the
  // countdown ran out in it: 0 or 1 for a one-shot, possibly more for a
  // repeating one after a long frame. A one-shot stops after firing.
  int tick(float dt);

  bool running() const { return running_; }
  bool repeating() const { return period_ > 0; }
  // Seconds left; after a one-shot has fired, minus the overshoot.
  float remaining() const { return remaining_; }
  float overshoot() const { return remaining_ < 0 ? -remaining_ : 0; }

 private:
  float remaining_ = 0;
  float period_ = 0;  // 0: one-shot
  bool running_ = false;
};

}  // namespace engine

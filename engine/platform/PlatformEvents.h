#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// The main-loop queue of the platform stand-ins. Services never call the
// game back from inside the call that asked for something: they post the
// answer here, and the app's per-frame pump delivers it, the way a device's
// services answer on the main thread a little later. Times are real seconds.
class PlatformEvents {
 public:
  using Callback = std::function<void()>;

  // Runs `callback` at the first pump at least `delaySeconds` from now
  // (negative or NaN: at the next pump).
  void post(Callback callback, double delaySeconds = 0);

  // Advances by `dtSeconds` (negative or NaN: 0) and runs what fell due, in
  // order of due time, ties in posting order. Callbacks posted while pumping
  // wait for the next pump, so a callback that posts again cannot loop.
  // Returns how many ran.
  int pump(double dtSeconds);

  // Real seconds pumped so far.
  double now() const { return now_; }
  size_t pendingCount() const { return entries_.size(); }
  void clear() { entries_.clear(); }

 private:
  struct Entry {
    double due;
    uint64_t order;
    Callback callback;
  };
  std::vector<Entry> entries_;
  double now_ = 0;
  uint64_t nextOrder_ = 0;
};

}  // namespace engine

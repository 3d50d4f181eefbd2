#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Calls a named method of an owner after a delay, once or repeatedly; the
// owner pointer and the name identify the call for cancellation and are never
// dereferenced. Advanced once per frame with scaled seconds. Due calls run in
// order of due time, ties in the order they were scheduled. A call scheduled
// while the scheduler runs calls waits for the next advance even with no
// delay, so a callback that reschedules itself cannot loop forever.
class Scheduler {
 public:
  using Call = std::function<void()>;

  // Runs `call` once after `delaySeconds` (negative or NaN: 0, i.e. at the next advance).
  void invoke(const void* owner, std::string name, float delaySeconds, Call call);
  // Runs `call` after `delaySeconds`, then every `intervalSeconds`. Each due
  // time is the previous one plus the interval, so a long frame runs the
  // call as often as it fell due and nothing drifts with the frame rate.
  // An interval under a millisecond (or NaN) runs it once per advance instead.
  void invokeRepeating(const void* owner, std::string name, float delaySeconds,
                       float intervalSeconds, Call call);

  // Cancels every pending call of that owner and name (also from inside a callback).
  void cancel(const void* owner, std::string_view name);
  void cancelAll(const void* owner);
  void clear();
  bool isInvoking(const void* owner, std::string_view name) const;
  bool isInvoking(const void* owner) const;
  size_t pendingCount() const { return entries_.size(); }

  void advance(float dt);
  // Scaled seconds advanced so far.
  double now() const { return now_; }

 private:
  struct Entry {
    const void* owner;
    std::string name;
    double due;
    double interval;  // < 0: once
    uint64_t order;   // scheduling order, for ties and for "not in this advance"
    uint64_t id;
    Call call;
  };
  void add(const void* owner, std::string name, float delay, double interval, Call call);

  std::vector<Entry> entries_;
  double now_ = 0;
  uint64_t nextOrder_ = 0;
  uint64_t nextId_ = 1;
  bool advancing_ = false;
};

}  // namespace engine

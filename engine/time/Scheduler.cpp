#include "engine/time/Scheduler.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Delays are float seconds and frame times float sums; a call due within a
// microsecond of now is due now.
constexpr double kDueSlack = 1e-6;
// Shorter repeat intervals would run thousands of calls in one frame.
constexpr float kMinInterval = 1e-3f;

double sanitizeDelay(float seconds) {
  return seconds > 0 ? double{seconds} : 0.0;
}
}  // namespace

void Scheduler::add(const void* owner, std::string name, float delay, double interval, Call call) {
  if (!call) {
    Log::warning("Scheduler: \"" + name + "\" was scheduled without a function; ignored");
    return;
  }
  entries_.push_back(Entry{owner, std::move(name), now_ + sanitizeDelay(delay), interval,
                           nextOrder_++, nextId_++, std::move(call)});
}

void Scheduler::invoke(const void* owner, std::string name, float delaySeconds, Call call) {
  add(owner, std::move(name), delaySeconds, -1, std::move(call));
}

void Scheduler::invokeRepeating(const void* owner, std::string name, float delaySeconds,
                                float intervalSeconds, Call call) {
  double interval = intervalSeconds >= kMinInterval ? double{intervalSeconds} : 0.0;
  add(owner, std::move(name), delaySeconds, interval, std::move(call));
}

void Scheduler::cancel(const void* owner, std::string_view name) {
  std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner && e.name == name; });
}

void Scheduler::cancelAll(const void* owner) {
  std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner; });
}

void Scheduler::clear() {
  entries_.clear();
}

bool Scheduler::isInvoking(const void* owner, std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.owner == owner && e.name == name; });
}

bool Scheduler::isInvoking(const void* owner) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.owner == owner; });
}

void Scheduler::advance(float dt) {
  if (advancing_) {
    Log::error("Scheduler: advance called from inside a scheduled call; ignored");
    return;
  }
  advancing_ = true;
  if (dt > 0) now_ += dt;
  // Entries scheduled from here on belong to the next advance.
  const uint64_t cutoff = nextOrder_;
  for (;;) {
    // Callbacks may add or cancel entries, so look the next one up afresh each time.
    auto next = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->order >= cutoff || it->due > now_ + kDueSlack) continue;
      if (next == entries_.end() || it->due < next->due ||
          (it->due == next->due && it->order < next->order))
        next = it;
    }
    if (next == entries_.end()) break;

    Call call;
    if (next->interval < 0) {
      call = std::move(next->call);
      entries_.erase(next);
    } else {
      call = next->call;
      if (next->interval > 0) {
        next->due += next->interval;
      } else {
        next->due = now_;
        next->order = nextOrder_++;  // once per advance
      }
    }
    call();
  }
  advancing_ = false;
}

}  // namespace engine

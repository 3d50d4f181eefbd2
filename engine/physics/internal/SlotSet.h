#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A set of small non-negative ids kept as bits, which de-duplicates and sorts
// for free: adding is one OR, and walking yields the ids in increasing order.
// Clearing costs only the words that were touched. Internal to the physics
// layer.
class SlotSet {
 public:
  void add(int id) {
    size_t w = static_cast<size_t>(id) >> 6;
    if (w >= words_.size()) words_.resize(w + 1, 0);
    words_[w] |= uint64_t{1} << (id & 63);
    lo_ = std::min(lo_, w);
    hi_ = std::max(hi_, w + 1);
  }
  bool contains(int id) const {
    size_t w = static_cast<size_t>(id) >> 6;
    return w < words_.size() && ((words_[w] >> (id & 63)) & 1);
  }
  bool empty() const { return lo_ >= hi_; }
  // Calls f(id) for every id, lowest first, then empties the set.
  template <class F>
  void drain(F&& f) {
    for (size_t w = lo_; w < hi_; ++w) {
      uint64_t bits = words_[w];
      words_[w] = 0;
      while (bits) {
        f(static_cast<int>(w * 64 + std::countr_zero(bits)));
        bits &= bits - 1;
      }
    }
    lo_ = SIZE_MAX;
    hi_ = 0;
  }

 private:
  std::vector<uint64_t> words_;
  size_t lo_ = SIZE_MAX, hi_ = 0;
};

}  // namespace engine

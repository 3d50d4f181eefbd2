/*
 * Two counters, zero by default, stored as JSON through describe; the quoted names are the stored
 * keys, so a renamed key leaves older values unread.
 */
#pragma once

#include <cstdint>

namespace tarsel {

class PlayerInventory {
 public:
  int32_t coins = 0;
  int32_t hints = 0;

  PlayerInventory() = default;
  PlayerInventory(int32_t coinCount, int32_t hintCount) : coins(coinCount), hints(hintCount) {}

  template <class Self, class Fields>
  static void describe(Self& self, Fields& f) {
    f.field("coins", self.coins);
    f.field("hints", self.hints);
  }

  bool operator==(const PlayerInventory&) const = default;
};

}  // namespace tarsel

#pragma once

#include <cstdint>

namespace tarsel {

// Lives left and the start of the running refill countdown.
class PlayerLife {
 public:
  // 0 to 5 in normal play.
  int64_t remainingLife = 0;
  // Milliseconds since the Unix epoch (UTC); 0 while no countdown runs.
  int64_t lastLifeConsumptionDate = 0;

  template <class Self, class Fields>
  static void describe(Self& self, Fields& f) {
    f.field("remainingLife", self.remainingLife);
    f.field("lastLifeConsumptionDate", self.lastLifeConsumptionDate);
  }

  bool operator==(const PlayerLife&) const = default;
};

}  // namespace tarsel

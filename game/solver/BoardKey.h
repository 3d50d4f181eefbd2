#pragma once

#include <cstdint>
#include <string>

namespace tarsel {

class GameSharedData;

// What decides the future of a board at rest, written out in a fixed order:
// the play state, stars and fruit left, the tutorial's lesson, and for every
// entity its kind, place, headings, ice, fire, growth and requirement slots,
// then every water cell (kind, cell, power, state) and every beam segment.
// Moves left are not in it: the search knows them from the moves played.
// Two boards with equal keys play on alike; values are rounded (hundredths of
// a cell, whole degrees) so that float noise does not tell equal boards apart.
class BoardKey {
 public:
  static std::string Of(const GameSharedData& shared);

  // A 128-bit hash of a key, as two words.
  struct Hash {
    uint64_t hi = 0, lo = 0;
    bool operator==(const Hash& o) const { return hi == o.hi && lo == o.lo; }
  };
  static Hash HashOf(const std::string& key);
};

}  // namespace tarsel

#pragma once

#include <cstdint>

namespace tarsel {

// The result of one won level.
class LevelStats {
 public:
  // Fruit on the level.
  int32_t totalFruits = 0;
  // Fruit collected.
  int32_t fruits = 0;
  // Stars that could be earned (3).
  int32_t totalStars = 0;
  // Stars earned, 0 to 3.
  int32_t star = 0;

  // Reading a stored result starts from zeros for members the file lacks.
  LevelStats() = default;
  LevelStats(int32_t fruitCount, int32_t fruitsCollected, int32_t starCount, int32_t starsEarned)
      : totalFruits(fruitCount),
        fruits(fruitsCollected),
        totalStars(starCount),
        star(starsEarned) {}

  template <class Self, class Fields>
  static void describe(Self& self, Fields& f) {
    f.field("totalFruits", self.totalFruits);
    f.field("fruits", self.fruits);
    f.field("totalStars", self.totalStars);
    f.field("star", self.star);
  }

  bool operator==(const LevelStats&) const = default;
};

}  // namespace tarsel

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::learning {
class Random;
}

namespace tarsel {

// Rewards, pacing and the curriculum's candidate plant cells ("x,z").
struct SolverConstants {
  // Reward per move left at a won level.
  static constexpr float UNUSED_MOVE_REWARD_MULTIPLIER = 0.3f;
  // Physics steps between two decision requests.
  static constexpr int DEFAULT_INTERVAL = 5;
  // Reward added for every action taken.
  static constexpr float ACTION_PENALTY = -0.01f;

  // The two diagonals of a 7 x 7 board.
  static const std::vector<std::string_view> PLANT_POSITIONS_1;
  // The middle row and column, then both diagonals.
  static const std::vector<std::string_view> PLANT_POSITIONS_2;
  // Cells at least two steps from the centre on those lines.
  static const std::vector<std::string_view> PLANT_WITH_STONE_POSITIONS;

  // "x,z" as two integers; nullopt when it is not two whole numbers.
  static std::optional<std::pair<int, int>> ParseCell(std::string_view position);
  // One entry picked uniformly at random; nullopt for an empty list or a
  // malformed entry.
  static std::optional<std::pair<int, int>> GetCoordinates(
      const std::vector<std::string>& positions, engine::learning::Random& random);
};

}  // namespace tarsel

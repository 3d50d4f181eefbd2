#include "game/solver/agents/SolverConstants.h"

#include <charconv>

#include "engine/learning/Random.h"

namespace tarsel {

const std::vector<std::string_view> SolverConstants::PLANT_POSITIONS_1 = {
    "0,0", "1,1", "2,2", "4,4", "5,5", "6,6", "0,6", "1,5", "2,4", "4,2", "5,1", "6,0"};

const std::vector<std::string_view> SolverConstants::PLANT_POSITIONS_2 = {
    "0,3", "1,3", "2,3", "4,3", "5,3", "6,3", "3,0", "3,1", "3,2", "3,4", "3,5", "3,6",
    "0,0", "1,1", "2,2", "4,4", "5,5", "6,6", "0,6", "1,5", "2,4", "4,2", "5,1", "6,0"};

const std::vector<std::string_view> SolverConstants::PLANT_WITH_STONE_POSITIONS = {
    "0,3", "1,3", "5,3", "6,3", "3,0", "3,1", "3,5", "3,6",
    "0,0", "1,1", "5,5", "6,6", "0,6", "1,5", "5,1", "6,0"};

std::optional<std::pair<int, int>> SolverConstants::ParseCell(std::string_view position) {
  const size_t comma = position.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  auto number = [](std::string_view s) -> std::optional<int> {
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return value;
  };
  auto x = number(position.substr(0, comma));
  auto z = number(position.substr(comma + 1));
  if (!x || !z) return std::nullopt;
  return std::pair{*x, *z};
}

std::optional<std::pair<int, int>> SolverConstants::GetCoordinates(
    const std::vector<std::string>& positions, engine::learning::Random& random) {
  if (positions.empty()) return std::nullopt;
  return ParseCell(
      positions[static_cast<size_t>(random.below(static_cast<int>(positions.size())))]);
}

}  // namespace tarsel

// Golden state hashes: the full tarsel-sim report after every shipped level's
// written solution, seeds 1-10, hashed and held against the values stored in
// golden_hashes.json beside this file. Any change of behaviour shows here at
// once, in the optimised build and in the sanitizer build alike.
//
// When a change of behaviour is intended, regenerate the values with
//   scripts/update-golden-hashes
// and commit golden_hashes.json with the change.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

const std::string kGoldenFile =
    std::string(TARSEL_SOURCE_DIR) + "/tests/game/sim/golden_hashes.json";
constexpr int kSeeds = 10;

struct Level {
  std::string number;
  std::string moves;
};

std::vector<Level> shippedSolutions() {
  std::ifstream in(std::string(TARSEL_SOURCE_DIR) + "/tests/game/content/solutions.json");
  std::vector<Level> levels;
  if (!in) return levels;
  const nlohmann::json solutions = nlohmann::json::parse(in);
  for (const auto& [number, solution] : solutions.items())
    levels.push_back({number, solution["moves"].get<std::string>()});
  return levels;
}

// FNV-1a, 64 bits, written as 16 hex digits.
std::string hashOf(const std::string& text) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

// The report on standard output and the exit status.
std::pair<std::string, int> play(const Level& level, int seed) {
  const std::string cmd = std::string(TARSEL_BIN_DIR) + "/tarsel-sim --level " + level.number +
                          " --moves \"" + level.moves + "\" --seed " + std::to_string(seed) +
                          " 2>/dev/null";
  std::string out;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return {out, -1};
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
    out.append(buf.data(), n);
  const int raw = pclose(pipe);
  return {out, WIFEXITED(raw) ? WEXITSTATUS(raw) : -1};
}

nlohmann::ordered_json readGoldens() {
  std::ifstream in(kGoldenFile);
  if (!in) return nlohmann::ordered_json::object();
  return nlohmann::ordered_json::parse(in);
}

bool updating() {
  const char* v = std::getenv("TARSEL_UPDATE_GOLDENS");
  return v && std::string(v) == "1";
}

class GoldenHashes : public testing::TestWithParam<Level> {};

TEST_P(GoldenHashes, ReportAfterTheWrittenSolutionIsUnchangedForSeedsOneToTen) {
  const Level& level = GetParam();
  std::vector<std::string> hashes;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    auto [report, status] = play(level, seed);
    ASSERT_EQ(status, 0) << "level " << level.number << " seed " << seed << ": " << report;
    hashes.push_back(hashOf(report));
  }
  if (updating()) {
    // Run one process at a time (the script does): each level rewrites the file.
    nlohmann::ordered_json all = readGoldens();
    all[level.number] = hashes;
    // One level to a line, so a change of behaviour shows as the lines it changed.
    std::ofstream out(kGoldenFile);
    out << "{";
    const char* sep = "\n";
    for (const auto& [number, list] : all.items()) {
      out << sep << " " << nlohmann::json(number).dump() << ": " << list.dump();
      sep = ",\n";
    }
    out << "\n}\n";
    GTEST_SKIP() << "wrote the hashes of level " << level.number;
  }
  const nlohmann::ordered_json all = readGoldens();
  ASSERT_TRUE(all.contains(level.number))
      << "no golden hashes for level " << level.number
      << "; run scripts/update-golden-hashes and commit tests/game/sim/golden_hashes.json";
  const auto golden = all[level.number].get<std::vector<std::string>>();
  for (int seed = 1; seed <= kSeeds; ++seed) {
    const size_t i = static_cast<size_t>(seed - 1);
    EXPECT_EQ(hashes[i], i < golden.size() ? golden[i] : "(none)")
        << "level " << level.number << " seed " << seed << " (moves \"" << level.moves
        << "\"): the tarsel-sim report changed. If this change of behaviour is intended, run "
           "scripts/update-golden-hashes and commit tests/game/sim/golden_hashes.json; if not, "
           "compare the report with the one before your change (tarsel-sim --level "
        << level.number << " --moves \"" << level.moves << "\" --seed " << seed << ").";
  }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, GoldenHashes, testing::ValuesIn(shippedSolutions()),
                         [](const testing::TestParamInfo<Level>& info) {
                           return "level" + info.param.number;
                         });

TEST(GoldenHashesFile, HoldsEveryShippedLevelAndNoOther) {
  const nlohmann::ordered_json all = readGoldens();
  std::vector<std::string> stored, shipped;
  for (const auto& [number, hashes] : all.items()) {
    stored.push_back(number);
    EXPECT_EQ(hashes.size(), static_cast<size_t>(kSeeds)) << "level " << number;
  }
  for (const Level& l : shippedSolutions())
    shipped.push_back(l.number);
  std::sort(stored.begin(), stored.end());
  std::sort(shipped.begin(), shipped.end());
  EXPECT_EQ(stored, shipped)
      << "run scripts/update-golden-hashes after adding or removing a written solution";
}

}  // namespace

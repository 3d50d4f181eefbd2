#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace {

struct SimRun {
  int status = -1;
  std::string out;
};

// Runs the headless player as a level designer would, standard error folded in.
SimRun sim(const std::string& args, bool withStderr = false) {
  std::string cmd =
      std::string(TARSEL_BIN_DIR) + "/tarsel-sim " + args + (withStderr ? " 2>&1" : " 2>/dev/null");
  SimRun run;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
    run.out.append(buf.data(), n);
  int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

const std::string kFixtures = TARSEL_FIXTURE_DIR;

TEST(TarselSimTest, ReportsTheBoardOfAFiveByFiveLevel) {
  SimRun run = sim("--level-file " + kFixtures + "/levels/light_mirror_plant.json --seconds 0.5");
  ASSERT_EQ(run.status, 0) << run.out;
  auto report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["levelName"], "First Light");
  EXPECT_EQ(report["mapSize"], 5);
  EXPECT_EQ(report["platforms"], 25);
  EXPECT_EQ(report["walls"], 24);
  EXPECT_EQ(report["maxPossibleLiquidFallCount"], 48);
  EXPECT_EQ(report["state"], "STATE_PLAYING");
  EXPECT_EQ(report["movesLeft"], 3);
  EXPECT_EQ(report["bonusMovesLeft"], 3) << "no star on the board: three bonus moves";
  EXPECT_EQ(report["starsTotal"], 0);
  ASSERT_EQ(report["entities"].size(), 3u);
  struct Expected {
    const char* type;
    int x, z, rotation;
    bool ice;
  };
  const Expected expected[] = {
      {"LENS", 0, 2, 2, false}, {"MIRROR", 4, 2, 3, false}, {"PLANT", 4, 4, 0, true}};
  for (size_t i = 0; i < 3; ++i) {
    const auto& e = report["entities"][i];
    SCOPED_TRACE(expected[i].type);
    EXPECT_EQ(e["type"], expected[i].type);
    EXPECT_EQ(e["cell"], nlohmann::json::array({expected[i].x, expected[i].z}));
    EXPECT_EQ(e["rotation"], expected[i].rotation);
    EXPECT_EQ(e["hasIceLayer"], expected[i].ice);
  }
}

TEST(TarselSimTest, UnplayableLevelsExitWithStatusTwoAndSayWhy) {
  struct Case {
    std::string args;
    std::string says;
  };
  const Case cases[] = {
      {"--level 999", "no such level"},
      {"--level-file " + kFixtures + "/levels/does-not-exist.json", "no such file"},
      {"--level-file " + kFixtures + "/levels/malformed/map_size_text.json", "mapSize"},
      {"--level 1 --level-file x", "exactly one"},
      {"--level zero", "bad value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    SimRun run = sim(c.args, true);
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
  }
}

}  // namespace

// A light source stops every beam that enters its cell, whichever way the
// source faces: a second source shining along the first one's row never
// reaches the plant behind it. Played by the headless player on the shipped
// templates.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

namespace {

nlohmann::json PlayForSeconds(const std::string& levelFile, double seconds) {
  const std::string cmd = std::string(TARSEL_BIN_DIR) + "/tarsel-sim --level-file '" + levelFile +
                          "' --seconds " + std::to_string(seconds) + " 2>/dev/null";
  std::string out;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return {};
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
    out.append(buf.data(), n);
  pclose(pipe);
  return nlohmann::json::parse(out, nullptr, false);
}

class BeamAcrossSourceTest : public ::testing::TestWithParam<int> {};

TEST_P(BeamAcrossSourceTest, TheSecondSourceStopsTheBeamAndThePlantBehindStaysBare) {
  std::ifstream in(std::string(TARSEL_FIXTURE_DIR) + "/levels/beam_across_source.json");
  std::string level((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(level.empty());
  // The source in the middle of the row, turned GetParam() × 45 degrees.
  level = std::regex_replace(level, std::regex(R"("currentRotation": 0)"),
                             R"("currentRotation": )" + std::to_string(GetParam()));
  const std::string file =
      ::testing::TempDir() + "beam_across_source_" + std::to_string(GetParam()) + ".json";
  std::ofstream(file) << level;

  const nlohmann::json report = PlayForSeconds(file, 8);
  ASSERT_TRUE(report.is_object());
  bool sawFirstBeam = false;
  for (const auto& beam : report["beams"]) {
    if (beam["kind"] != 1) continue;
    sawFirstBeam = true;
    // The middle source's cell starts 0.4 before its centre at x = 2.
    EXPECT_LE(beam["to"][0].get<double>(), 1.6 + 1e-3) << beam.dump();
  }
  EXPECT_TRUE(sawFirstBeam);
  // The middle source's own beam leaves its cell: its base does not cut it.
  bool ownBeamOut = false;
  for (const auto& beam : report["beams"]) {
    if (beam["kind"] != 2) continue;
    const double dx = beam["to"][0].get<double>() - 2, dz = beam["to"][2].get<double>() - 2;
    ownBeamOut = ownBeamOut || dx * dx + dz * dz > 1;
  }
  EXPECT_TRUE(ownBeamOut) << report["beams"].dump();
  const auto& plant = report["entities"][2];
  ASSERT_EQ(plant["type"], "PLANT");
  EXPECT_EQ(plant["requirements"][0]["reached"], false);
  EXPECT_EQ(plant["state"], "IDLE");
}

INSTANTIATE_TEST_SUITE_P(MiddleSourceHeadings, BeamAcrossSourceTest, ::testing::Values(0, 1, 4));

}  // namespace

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ShellRun {
  int status = -1;
  std::string out;
};

// Runs a shell command line; `out` is its standard output, or both streams
// with `withStderr`.
ShellRun Shell(const std::string& command, bool withStderr = false) {
  const std::string cmd = command + (withStderr ? " 2>&1" : " 2>/dev/null");
  ShellRun run;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
    run.out.append(buf.data(), n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

const std::string kTool = std::string(TARSEL_BIN_DIR) + "/tarsel-level";
const std::string kSim = std::string(TARSEL_BIN_DIR) + "/tarsel-sim";
const std::string kRules = std::string(TARSEL_FIXTURE_DIR) + "/levels/rules/";
const fs::path kLevels = fs::path(TARSEL_RESOURCE_DIR) / "_TarselContent/XLevels";
constexpr int kFire = 51;  // the entity type of a fire cell

int ShippedLevelCount() {
  int n = 0;
  while (fs::exists(kLevels / std::to_string(n + 1)))
    ++n;
  return n;
}

// A scratch folder of the test's own, gone afterwards.
class TarselLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tarsel-level-test-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  std::string Write(const std::string& name, const std::string& text) {
    const fs::path path = dir / name;
    std::ofstream(path) << text;
    return path.string();
  }
  fs::path dir;
};

TEST_F(TarselLevelTest, EveryShippedLevelPassesValidate) {
  const int count = ShippedLevelCount();
  ASSERT_GT(count, 0);
  const ShellRun run = Shell(kTool + " validate --all", true);
  EXPECT_EQ(run.status, 0) << run.out;
  for (int n = 1; n <= count; ++n)
    EXPECT_NE(run.out.find("XLevels/" + std::to_string(n) + ": ok\n"), std::string::npos) << n;
  EXPECT_EQ(run.out.find("warning"), std::string::npos) << run.out;
}

TEST_F(TarselLevelTest, ValidateNamesEveryBrokenRuleByItsEntry) {
  const ShellRun run = Shell(kTool + " validate " + kRules + "broken_rules.json", true);
  EXPECT_EQ(run.status, 1) << run.out;
  const char* expected[] = {
      "error: mapItemList[0] (LENS at 0,0): a source without a resource cannot be built",
      "error: mapItemList[1] (WATER_SOURCE at 1,0): kind 3 has no indicator",
      "error: mapItemList[7] (STAR at 3,1): a star needs a requirement list",
      "error: mapItemList[8] (STONE at 3,1): shares its cell with mapItemList[7] (STAR at 3,1)",
      "error: mapItemList[9] (MIRROR at 4,2): off the board",
      "error: mapItemList[3] (PLANT at 3,0): needs water 12, which no source of this level gives",
      "error: 4 stars, at most 3 (one per star slot): mapItemList[4] (STAR at 0,1), "
      "mapItemList[5] (STAR at 1,1), mapItemList[6] (GAP_STAR at 2,1), mapItemList[7]",
      "error: the plants yield no fruit",
  };
  for (const char* line : expected)
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n--- got:\n" << run.out;
  EXPECT_EQ(run.out.find(": ok"), std::string::npos);
}

TEST_F(TarselLevelTest, ValidateTellsUnreadableFromBroken) {
  const std::string notJson = Write("not-json", "{\"mapSize\": ");
  ShellRun run = Shell(kTool + " validate " + notJson, true);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("not valid JSON"), std::string::npos) << run.out;
  run = Shell(kTool + " validate " + (dir / "missing").string(), true);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("no such file"), std::string::npos) << run.out;
  // An unreadable file among good ones still fails the run.
  EXPECT_EQ(Shell(kTool + " validate --level 1 " + notJson).status, 2);
  EXPECT_EQ(Shell(kTool + " validate --bogus").status, 2);
}

TEST_F(TarselLevelTest, Json2GridNamesWhatTheGridCannotHold) {
  const ShellRun grid = Shell(kTool + " json2grid " + kRules + "beyond_the_grid.json");
  EXPECT_EQ(grid.status, 1);
  EXPECT_EQ(grid.out, "L1L N W2 N N N N N F1,2\n");
  const ShellRun all = Shell(kTool + " json2grid " + kRules + "beyond_the_grid.json", true);
  const char* expected[] = {
      "mapItemList[0] (LENS at 2,0): the easter-egg mark (isAlienEasterEgg) has no place",
      "mapItemList[1] (FIRE at 1,0): FIRE has no letter in the grid; written as N",
      "mapItemList[2] (PLANT at 0,2): rotation 4: the grid turns only",
      "mapItemList[2] (PLANT at 0,2): its requirements are written lights first, then waters",
      "grid2json options: --name 'Off Grid' --short-name 'lvl_8' --moves 4 --fruit 2",
  };
  for (const char* line : expected)
    EXPECT_NE(all.out.find(line), std::string::npos) << line << "\n--- got:\n" << all.out;
}

TEST_F(TarselLevelTest, Grid2JsonRefusesABadGridAndChecksItsOptions) {
  const std::string ten = Write("ten", "N N N N N N N N N F1\n");
  ShellRun run = Shell(kTool + " grid2json " + ten, true);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("token 10 \"F1\" lies past the last cell"), std::string::npos) << run.out;

  const std::string two = Write("two", "F1 L1 F1 N");
  run = Shell(kTool + " grid2json --fruit 1,2,3 " + two, true);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("3 fruit counts for 2 plants"), std::string::npos) << run.out;
  EXPECT_EQ(Shell(kTool + " grid2json --biome 17 " + two).status, 2);
  EXPECT_EQ(Shell(kTool + " grid2json --moves 0 " + two).status, 2);

  run = Shell("printf 'F1 L1U F1 N' | " + kTool +
              " grid2json --name 'Two Plants' --moves 3 --biome 2 --fruit 4,5");
  ASSERT_EQ(run.status, 0);
  const auto level = nlohmann::json::parse(run.out);
  EXPECT_EQ(level["levelName"], "Two Plants");
  EXPECT_EQ(level["moveCount"], 3);
  EXPECT_EQ(level["biomeType"], 2);
  EXPECT_EQ(level["mapSize"], 2);
  // The N cell is a plain platform, not an entry.
  ASSERT_EQ(level["mapItemList"].size(), 3u);
  EXPECT_EQ(level["mapItemList"][0]["fruitCount"], 4);
  EXPECT_EQ(level["mapItemList"][2]["fruitCount"], 5);
  EXPECT_EQ(level["mapItemList"][1]["currentRotation"], 4);
}

// Lists in any order: the grid writes entries row by row, not in file order.
nlohmann::json Sorted(const nlohmann::json& value) {
  if (value.is_object()) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, member] : value.items())
      out[key] = Sorted(member);
    return out;
  }
  if (!value.is_array()) return value;
  std::vector<nlohmann::json> items;
  for (const auto& item : value)
    items.push_back(Sorted(item));
  std::sort(items.begin(), items.end(),
            [](const nlohmann::json& a, const nlohmann::json& b) { return a.dump() < b.dump(); });
  return items;
}

// Every shipped level, written as a grid and read back (with the options
// json2grid names), plays its written solution to the same report. Fire cells
// and the easter-egg mark have no token in the grid, so levels with them are
// left out, and json2grid must say that is why.
TEST_F(TarselLevelTest, ShippedLevelsSurviveTheGridAndPlayTheSame) {
  std::ifstream file(TARSEL_SOURCE_DIR "/tests/game/content/solutions.json");
  const nlohmann::json solutions = nlohmann::json::parse(file, nullptr, false);
  ASSERT_TRUE(solutions.is_object());
  for (const auto& [number, solution] : solutions.items()) {
    SCOPED_TRACE("level " + number);
    const std::string original = (kLevels / number).string();
    const std::string grid = (dir / "grid").string();
    const std::string notes = (dir / "notes").string();
    const ShellRun toGrid = Shell(kTool + " json2grid " + original + " >" + grid + " 2>" + notes +
                                  "; s=$?; cat " + notes + "; exit $s");
    std::ifstream levelFile(original);
    const nlohmann::json level = nlohmann::json::parse(levelFile);
    bool beyondTheGrid = false;
    for (const auto& e : level["mapItemList"])
      beyondTheGrid =
          beyondTheGrid || e.value("entityType", 0) == kFire || e.value("isAlienEasterEgg", false);
    if (beyondTheGrid) {
      EXPECT_TRUE(toGrid.out.find("FIRE has no letter") != std::string::npos ||
                  toGrid.out.find("easter-egg mark") != std::string::npos)
          << toGrid.out;
      continue;
    }
    // Shipped levels use nothing else the grid and its options cannot hold.
    ASSERT_EQ(toGrid.status, 0) << toGrid.out;
    const size_t at = toGrid.out.find("grid2json options:");
    ASSERT_NE(at, std::string::npos) << toGrid.out;
    std::string options = toGrid.out.substr(at + 18);
    options = options.substr(0, options.find('\n'));

    const std::string back = (dir / "back.json").string();
    ASSERT_EQ(Shell(kTool + " grid2json" + options + " " + grid + " >" + back).status, 0);

    const std::string moves = solution["moves"];
    const ShellRun played = Shell(kSim + " --level-file " + original + " --moves '" + moves + "'");
    const ShellRun replayed = Shell(kSim + " --level-file " + back + " --moves '" + moves + "'");
    ASSERT_EQ(played.status, 0);
    ASSERT_EQ(replayed.status, 0);
    const auto a = nlohmann::json::parse(played.out);
    const auto b = nlohmann::json::parse(replayed.out);
    EXPECT_EQ(a["state"], "STATE_COMPLETED_SUCCESS");
    EXPECT_EQ(Sorted(a), Sorted(b));
  }
}

TEST_F(TarselLevelTest, ShowDrawsTheBoardWithZUp) {
  const ShellRun run = Shell(kTool + " show --level 1");
  ASSERT_EQ(run.status, 0);
  // Level 1: the light source on 3,0 faces the diagonal, the plant on 3,3.
  EXPECT_NE(run.out.find("First Light (lvl_1): 5 x 5 cells, 4 moves"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("3  .    .    .    F0   .\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("0  .    .    .    L0↖  .\n"), std::string::npos) << run.out;
  const ShellRun grid = Shell(kTool + " show --grid 'IS BG1 N W2D'");
  ASSERT_EQ(grid.status, 0);
  EXPECT_NE(grid.out.find("1  W2↑  .\n0  B1~  [S]\n"), std::string::npos) << grid.out;
}

// The level table of docs/content.md is what `tarsel-level table` makes of
// the shipped levels and the solver's figures kept beside it. Levels landed
// since the table was last written may be missing from it, but a row that
// is there must be right: a level whose budget, board or pieces changed
// without the table being written again shows here.
TEST_F(TarselLevelTest, TheContentTableIsWhatTheTableCommandWrites) {
  const fs::path docs = fs::path(TARSEL_RESOURCE_DIR).parent_path() / "docs";
  const ShellRun run =
      Shell(kTool + " table --figures '" + (docs / "level-figures.jsonl").string() + "'");
  ASSERT_EQ(run.status, 0);
  std::ifstream in(docs / "content.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string doc = text.str();
  const std::string begin =
      "<!-- level table: generated by scripts/content-table, do not edit -->\n";
  const size_t from = doc.find(begin);
  ASSERT_NE(from, std::string::npos) << "no table markers in docs/content.md";
  const size_t to = doc.find("<!-- end of level table -->", from);
  ASSERT_NE(to, std::string::npos);
  const std::string written = doc.substr(from + begin.size(), to - from - begin.size());

  // Rows by their first cell; the header and its rule under "".
  auto rows = [](const std::string& table) {
    std::map<std::string, std::string> byLevel;
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("| ", 0) != 0) continue;
      const std::string first = line.substr(2, line.find(' ', 2) - 2);
      const bool number =
          !first.empty() && first.find_first_not_of("0123456789") == std::string::npos;
      byLevel[number ? first : ""] += line + "\n";
    }
    return byLevel;
  };
  const auto want = rows(run.out), got = rows(written);
  ASSERT_TRUE(got.count("")) << "the table has no header";
  for (const auto& [level, row] : got) {
    ASSERT_TRUE(want.count(level)) << "a row for level " << level << ", which is not shipped";
    EXPECT_EQ(row, want.at(level)) << "run scripts/content-table (--cached to solve nothing)";
  }
  for (int n = 1; n <= 24; ++n)
    EXPECT_TRUE(got.count(std::to_string(n))) << "level " << n << " missing from the table";
  EXPECT_EQ(want.size(), static_cast<size_t>(ShippedLevelCount() + 1)) << run.out;
}

}  // namespace
